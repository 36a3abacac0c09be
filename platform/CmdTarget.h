#pragma once

#include <span>
#include <variant>

#include "Types.h"

class CCmdTarget;

// A static message map: {message, notification code, control or command id, handler},
// searched in table order, then in the base class's map.
using PfnVoid = void (CCmdTarget::*)();
using PfnTimer = void (CCmdTarget::*)(UINT_PTR);

struct MsgMapEntry {
    UINT message;
    UINT code;
    UINT id;
    std::variant<PfnVoid, PfnTimer> handler;
};

struct MessageMap {
    const MessageMap* base;
    std::span<const MsgMapEntry> entries;
};

template <class T>
constexpr MsgMapEntry OnWmPaint(void (T::*fn)()) {
    return {WM_PAINT, 0, 0, static_cast<PfnVoid>(fn)};
}
template <class T>
constexpr MsgMapEntry OnWmTimer(void (T::*fn)(UINT_PTR)) {
    return {WM_TIMER, 0, 0, static_cast<PfnTimer>(fn)};
}
template <class T>
constexpr MsgMapEntry OnCommand(UINT id, void (T::*fn)()) {
    return {WM_COMMAND, 0, id, static_cast<PfnVoid>(fn)};
}
template <class T>
constexpr MsgMapEntry OnBnClicked(UINT id, void (T::*fn)()) {
    return {WM_COMMAND, BN_CLICKED, id, static_cast<PfnVoid>(fn)};
}
template <class T>
constexpr MsgMapEntry OnEnUpdate(UINT id, void (T::*fn)()) {
    return {WM_COMMAND, EN_UPDATE, id, static_cast<PfnVoid>(fn)};
}

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual const MessageMap* GetMessageMap() const { return nullptr; }

    // Runs the first matching handler; false when no map has one.
    bool DispatchCommand(UINT id, UINT code);
    bool DispatchTimer(UINT_PTR id);
    bool DispatchPaint();

private:
    const MsgMapEntry* FindEntry(UINT message, UINT code, UINT id) const;
};
