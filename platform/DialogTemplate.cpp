/*
 * Holds the program's current resource module and finds dialog and menu templates in it by id,
 * answering null while no module is set.
 */
#include "DialogTemplate.h"

#include <utility>

namespace {
const ResourceModule* g_resources = nullptr;

template <class T>
const T* FindIn(std::span<const T* const> tables, int id) {
    // A linear search; the first of two equal ids wins.
    for (const T* t : tables)
        if (t->id == id)
            return t;
    return nullptr;
}
}  // namespace

const ResourceModule* AfxSetResourceHandle(const ResourceModule* module) {
    return std::exchange(g_resources, module);
}

const ResourceModule* AfxGetResourceHandle() {
    return g_resources;
}

const DialogTemplate* FindDialogTemplate(int id) {
    return g_resources ? FindIn(g_resources->dialogs, id) : nullptr;
}

const MenuTemplate* FindMenuTemplate(int id) {
    return g_resources ? FindIn(g_resources->menus, id) : nullptr;
}
