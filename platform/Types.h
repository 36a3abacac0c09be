/*
 * Supplies the integer aliases, geometry structs and numeric constants that callers and the window
 * classes pass to each other. Colours are packed into one integer and taken apart by matching
 * helpers, and the constants are either whole codes or bits to combine. Nothing here holds state
 * or calls the toolkit.
 */
#pragma once

#include <cstdint>

// The plain value types and constants the program is written against.

using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

using BYTE = std::uint8_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using UINT_PTR = std::uintptr_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using COLORREF = DWORD;

// Red sits in the lowest byte: RGB(1, 2, 3) is 0x030201, not the 0x010203 of web notation.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return BYTE((c >> 16) & 0xFF);
}

struct CSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const CSize&, const CSize&) = default;
};

struct CPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

// Right and bottom lie one past the last pixel, as CWnd::GetWindowRect fills them: left 10 and
// width 20 give right 30.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const CRect&, const CRect&) = default;
};

// A message as the pre-translation hook sees it.
struct MSG {
    UINT message = 0;
    UINT_PTR wParam = 0;
};

// Messages.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;

// Keys.
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_F1 = 0x70;

// Control notifications.
constexpr UINT BN_CLICKED = 0;
constexpr UINT EN_UPDATE = 0x0400;

// Check states.
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

constexpr DWORD FLASHW_CAPTION = 0x1;
constexpr DWORD FLASHW_TRAY = 0x2;
constexpr DWORD FLASHW_ALL = FLASHW_CAPTION | FLASHW_TRAY;
// Two bits that count only together, so CWnd::FlashWindowEx compares the masked value with the
// whole constant.
constexpr DWORD FLASHW_TIMERNOFG = 0xC;

// Message boxes: buttons, icons, answers.
constexpr UINT MB_OK = 0x00;
constexpr UINT MB_YESNO = 0x04;
// Separates the buttons from the icon in one type value: 0x24 holds MB_YESNO under this mask and
// MB_ICONQUESTION under MB_ICONMASK.
constexpr UINT MB_TYPEMASK = 0x0F;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Framework commands.
constexpr UINT ID_HELP = 0xE146;

// Window placement.
constexpr UINT SWP_NOSIZE = 0x0001;
// These bits switch steps off: CWnd::SetWindowPos called with flags 0 moves, resizes and raises
// the window.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_SHOWWINDOW = 0x0040;

// Drawing.
constexpr int PS_SOLID = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;
