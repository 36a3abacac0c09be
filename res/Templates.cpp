/*
 * Holds the program's dialogs and menu as compile-time tables. Item arrays feed the dialog
 * templates, popup arrays feed the menu, and both are gathered in kVantickResources, the one name
 * visible outside. Links between a dialog and its menu, or a control and its picture, are numeric
 * identifiers from resource.h, so both ends must change together.
 */
#include "res/Templates.h"
#include "res/resource.h"

namespace {

using namespace Style;
using C = ControlClass;

constexpr DWORD kChild = Child | Visible;
constexpr DWORD kTimeEdit = kChild | EditLeft | AutoHScroll | Border | TabStop;
// As in Win32, UpDownAutoBuddy takes the control just before the spin in Z order as its buddy.
// Each spin row must therefore directly follow the row of its edit, as IDC_SPIN_HOURS follows
// IDC_HOURS; a row put between them would become the buddy instead.
constexpr DWORD kSpin =
    kChild | UpDownSetBuddyInt | UpDownAlignRight | UpDownAutoBuddy | UpDownArrowKeys;
constexpr DWORD kRadio = kChild | AutoRadioButton | PushLike | TabStop;
// In Win32 terms Group starts a new group, so the "hours" label right after the two radios ends
// theirs. Controls moved in between would join the radios' group.
constexpr DWORD kLabel = kChild | StaticLeft | Group;
constexpr DWORD kFrame = kChild | GroupBox;
// Tab stops, so that a keyboard or a screen reader can set the sounds too: after the radios.
constexpr DWORD kCheck = kChild | AutoCheckBox | TabStop;

// Template order is the tab order and the Z order.
constexpr DialogItemTemplate kTimerItems[] = {
    {IDC_START, C::Button, "START", 180, 61, 60, 20, kChild | PushButton | TabStop, ExStyle::None},
    {IDC_PAUSE, C::Button, "PAUSE", 180, 84, 60, 20, kChild | PushButton | TabStop, ExStyle::None},
    {IDC_HOURS, C::Edit, "", 117, 61, 22, 12, kTimeEdit, ExStyle::Right},
    {IDC_SPIN_HOURS, C::UpDown, "Spin1", 139, 61, 8, 12, kSpin, ExStyle::None},
    {IDC_MINUTES, C::Edit, "", 117, 77, 22, 12, kTimeEdit, ExStyle::Right},
    {IDC_SPIN_MINUTES, C::UpDown, "Spin1", 139, 77, 8, 12, kSpin, ExStyle::None},
    {IDC_SECONDS, C::Edit, "", 117, 93, 22, 12, kTimeEdit, ExStyle::Right},
    {IDC_SPIN_SECONDS, C::UpDown, "Spin1", 139, 93, 8, 12, kSpin, ExStyle::None},
    {IDC_COUNT_DOWN, C::Button, "count down", 13, 94, 45, 11, kRadio, ExStyle::None},
    {IDC_COUNT_UP, C::Button, "count up", 60, 94, 45, 11, kRadio, ExStyle::None},
    {-1, C::Static, "hours", 141, 63, 23, 10, kLabel, ExStyle::None},
    {-1, C::Static, "minutes", 141, 78, 29, 10, kLabel, ExStyle::None},
    {-1, C::Static, "seconds", 141, 94, 30, 10, kLabel, ExStyle::None},
    {-1, C::Button, "Time", 5, 9, 108, 40, kFrame, ExStyle::None},
    {-1, C::Button, "Timer", 5, 52, 242, 58, kFrame, ExStyle::None},
    {-1, C::Button, "", 0, 0, 253, 141, kFrame, ExStyle::None},
    {-1, C::Button, "Sound Signals", 117, 9, 130, 40, kFrame, ExStyle::None},
    {IDC_HOUR, C::Button, "hour", 131, 19, 39, 12, kCheck, ExStyle::None},
    {IDC_QUARTER, C::Button, "quarter", 131, 33, 39, 12, kCheck, ExStyle::None},
    {IDC_ALARM, C::Button, "alarm", 185, 19, 36, 12, kCheck, ExStyle::None},
    {IDC_CONTINUOUS, C::Button, "continuous", 185, 33, 56, 12, kCheck, ExStyle::None},
    {IDC_PROGRESS, C::Progress, "Progress1", 5, 120, 242, 11, kChild, ExStyle::None},
};

// The outer frame item ends at 141 of the 154 units of height, so the lowest 13 hold no template
// control.
constexpr DialogTemplate kTimerDialog{
    IDD_TIMER_DIALOG,
    FrameStyle::Popup | FrameStyle::Caption | FrameStyle::SysMenu | FrameStyle::MinimizeBox |
        FrameStyle::SetFont,
    ExStyle::AppWindow,
    0,
    0,
    253,
    154,
    IDR_MAIN_MENU,
    "Vantick",
    "MS Sans Serif",
    8,
    kTimerItems,
};

// Shared by the About and Help dialogs; unlike the main dialog's style it has no MinimizeBox.
constexpr DWORD kModalFrame = FrameStyle::Popup | FrameStyle::Caption | FrameStyle::SysMenu |
                              FrameStyle::ModalFrame | FrameStyle::SetFont;

constexpr DWORD kOkButton = kChild | DefPushButton | TabStop;

// The picture row carries one more value than the others, the bitmap's identifier; rows without it
// take the field's default.
constexpr DialogItemTemplate kAboutItems[] = {
    {IDOK, C::Button, "OK", 80, 46, 55, 16, kOkButton, ExStyle::None},
    {-1, C::Static, "", 13, 15, 40, 48, kChild | StaticBitmap | SunkenEdge,
     ExStyle::ClientEdge | ExStyle::StaticEdge, IDB_ABOUT_PICTURE},
    {-1, C::Static, "Vantick V 2.2\nLinux edition\nvantick.github.io", 60, 14, 94, 27,
     kChild | StaticCenter, ExStyle::None},
    {-1, C::Button, "", 7, 5, 152, 62, kFrame, ExStyle::None},
};

constexpr DialogTemplate kAboutDialog{
    IDD_ABOUTBOX,    kModalFrame, ExStyle::None, 0, 0, 168, 74, 0, "About",
    "MS Sans Serif", 8,           kAboutItems,
};

// OK comes first and is the only tab stop here, although it lies below the text. IDC_HELP_TEXT has
// the same number as IDC_HOURS, 1000, which works because control identifiers need to differ only
// within one dialog.
constexpr DialogItemTemplate kIntroItems[] = {
    {IDOK, C::Button, "OK", 85, 101, 50, 14, kOkButton, ExStyle::None},
    {IDC_HELP_TEXT, C::Edit, "", 7, 7, 207, 87,
     kChild | Multiline | ReadOnly | VScroll | AutoVScroll | WantReturn | Border, ExStyle::None},
};

constexpr DialogTemplate kIntroDialog{
    IDD_INTRO, kModalFrame, ExStyle::None,   0, 0,           221, 122,
    0,         "Help",      "MS Sans Serif", 8, kIntroItems,
};

constexpr MenuItemTemplate kProgramItems[] = {{"&Exit", ID_PROGRAM_EXIT}};
constexpr MenuItemTemplate kHelpItems[] = {
    {"&Introduction", ID_HELP_INTRODUCTION},
    {nullptr, 0},
    {"&About", ID_HELP_ABOUT},
};
constexpr PopupMenuTemplate kMainPopups[] = {
    {"&Program", false, kProgramItems},
    {"&Help", true, kHelpItems},
};
constexpr MenuTemplate kMainMenu{IDR_MAIN_MENU, kMainPopups};

// A new dialog or menu must be listed in these arrays as well, or kVantickResources does not
// contain it.
constexpr const DialogTemplate* kDialogs[] = {&kTimerDialog, &kAboutDialog, &kIntroDialog};
constexpr const MenuTemplate* kMenus[] = {&kMainMenu};

}  // namespace

// constinit makes the compiler reject any initialiser that would run at startup, so static objects
// in other source files can use the tables whatever the order of their construction. The extern
// declaration in the header gives this const object its external linkage.
constinit const ResourceModule kVantickResources{kDialogs, kMenus};
