#pragma once

#include <span>

#include "Types.h"

// Dialog templates and menus as constant data, in dialog units.

enum class ControlClass { Button, Edit, Static, UpDown, Progress };

// Style bits. Our own values; only their meaning matters. The bits after "Record only" are
// kept as the template's record of the control: nothing is built differently for them (the
// font-fit cache key hashes the whole word, so they stay).
namespace Style {
constexpr DWORD Visible = 1u << 1;
constexpr DWORD TabStop = 1u << 2;
constexpr DWORD Group = 1u << 3;
constexpr DWORD Border = 1u << 4;
constexpr DWORD VScroll = 1u << 6;
constexpr DWORD DefPushButton = 1u << 9;
constexpr DWORD AutoCheckBox = 1u << 10;
constexpr DWORD AutoRadioButton = 1u << 11;
constexpr DWORD GroupBox = 1u << 12;
constexpr DWORD Multiline = 1u << 17;
constexpr DWORD ReadOnly = 1u << 18;
constexpr DWORD WantReturn = 1u << 19;
constexpr DWORD UpDownAlignRight = 1u << 21;
constexpr DWORD UpDownAutoBuddy = 1u << 22;
constexpr DWORD UpDownArrowKeys = 1u << 23;
constexpr DWORD StaticCenter = 1u << 25;
constexpr DWORD StaticBitmap = 1u << 26;

// Record only.
constexpr DWORD Child = 1u << 0;
constexpr DWORD PushButton = 1u << 8;
constexpr DWORD PushLike = 1u << 13;
constexpr DWORD EditLeft = 1u << 14;
constexpr DWORD AutoHScroll = 1u << 15;
constexpr DWORD AutoVScroll = 1u << 16;
constexpr DWORD UpDownSetBuddyInt = 1u << 20;
constexpr DWORD StaticLeft = 1u << 24;
constexpr DWORD SunkenEdge = 1u << 27;
}  // namespace Style

namespace ExStyle {
constexpr DWORD None = 0;
constexpr DWORD Right = 1u << 0;  // right-aligned text

// Record only.
constexpr DWORD AppWindow = 1u << 1;
constexpr DWORD StaticEdge = 1u << 2;
constexpr DWORD ClientEdge = 1u << 3;
}  // namespace ExStyle

// Window styles of a dialog frame.
namespace FrameStyle {
constexpr DWORD MinimizeBox = 1u << 3;
constexpr DWORD ModalFrame = 1u << 5;

// Record only.
constexpr DWORD Popup = 1u << 0;
constexpr DWORD Caption = 1u << 1;
constexpr DWORD SysMenu = 1u << 2;
constexpr DWORD SetFont = 1u << 4;
}  // namespace FrameStyle

struct DialogItemTemplate {
    int id;
    ControlClass cls;
    const char* text;
    int x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
    int resource = 0;  // a bitmap static's picture
};

struct DialogTemplate {
    int id;
    DWORD style;
    DWORD exStyle;
    int x, y, cx, cy;
    int menu;  // 0: none
    const char* caption;
    const char* fontFace;
    int fontPoints;
    std::span<const DialogItemTemplate> items;
};

struct MenuItemTemplate {
    const char* text;  // null: separator
    UINT command;
};

struct PopupMenuTemplate {
    const char* text;
    bool rightAligned;
    std::span<const MenuItemTemplate> items;
};

struct MenuTemplate {
    int id;
    std::span<const PopupMenuTemplate> popups;
};

// Base units of the template font on a 96-dpi display: 6 x 13 pixels per 4 x 8 dialog units.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

// Nearest pixel, halves away from zero.
constexpr int DialogUnitsToPixels(int units, int base, int per) {
    const int num = units * base;
    return num >= 0 ? (2 * num + per) / (2 * per) : -((-2 * num + per) / (2 * per));
}

// A template rectangle in client pixels: each edge rounded on its own.
constexpr CRect DialogRectToPixels(int x, int y, int cx, int cy) {
    return CRect{DialogUnitsToPixels(x, kBaseUnitX, 4), DialogUnitsToPixels(y, kBaseUnitY, 8),
                 DialogUnitsToPixels(x + cx, kBaseUnitX, 4),
                 DialogUnitsToPixels(y + cy, kBaseUnitY, 8)};
}

// A program's resources: its dialog templates and menus.
struct ResourceModule {
    std::span<const DialogTemplate* const> dialogs;
    std::span<const MenuTemplate* const> menus;
};

// The resources dialogs are built from; the program sets its own before its first dialog.
// Returns the ones set before.
const ResourceModule* AfxSetResourceHandle(const ResourceModule* module);
const ResourceModule* AfxGetResourceHandle();

// Looks up the resources set; null when they hold no such id.
const DialogTemplate* FindDialogTemplate(int id);
const MenuTemplate* FindMenuTemplate(int id);
