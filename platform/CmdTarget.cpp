/*
 * Finds handlers in static message maps and calls them on this object; the dispatchers differ in
 * the handler type they take from the entry.
 */
#include "CmdTarget.h"

const MsgMapEntry* CCmdTarget::FindEntry(UINT message, UINT code, UINT id) const {
    // The most derived map comes first, so its entry hides a matching one in a base.
    for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
        for (const MsgMapEntry& e : map->entries) {
            if (e.message != message)
                continue;
            // Only commands are told apart by code and id; a timer's id goes to the handler
            // instead.
            if (message == WM_COMMAND && (e.code != code || e.id != id))
                continue;
            return &e;
        }
    }
    return nullptr;
}

bool CCmdTarget::DispatchCommand(UINT id, UINT code) {
    const MsgMapEntry* e = FindEntry(WM_COMMAND, code, id);
    if (!e)
        return false;
    (this->*std::get<PfnVoid>(e->handler))();
    return true;
}

bool CCmdTarget::DispatchTimer(UINT_PTR id) {
    const MsgMapEntry* e = FindEntry(WM_TIMER, 0, 0);
    if (!e)
        return false;
    (this->*std::get<PfnTimer>(e->handler))(id);
    return true;
}

bool CCmdTarget::DispatchPaint() {
    const MsgMapEntry* e = FindEntry(WM_PAINT, 0, 0);
    if (!e)
        return false;
    (this->*std::get<PfnVoid>(e->handler))();
    return true;
}
