#include "ProbeTemplate.h"

namespace {

using namespace Style;
using C = ControlClass;

constexpr DWORD kShown = Child | Visible;

// One size for each kind: the tests expect their pixel rectangles.
constexpr DialogItemTemplate Number(int id, int y) {
    return {id, C::Edit, "", 7, y, 38, 13, kShown | Border | AutoHScroll | TabStop, ExStyle::Right};
}
// Off its buddy in place and height: the buddy alone decides where it ends up.
constexpr DialogItemTemplate SpinFor(int id) {
    constexpr DWORD kSpin =
        kShown | UpDownSetBuddyInt | UpDownAlignRight | UpDownAutoBuddy | UpDownArrowKeys;
    return {id, C::UpDown, "", 0, 0, 9, 10, kSpin, ExStyle::None};
}
constexpr DialogItemTemplate Radio(int id, const char* text, int y, DWORD group = 0) {
    constexpr DWORD kRadio = kShown | AutoRadioButton | PushLike | TabStop;
    return {id, C::Button, text, 53, y, 42, 13, kRadio | group, ExStyle::None};
}
constexpr DialogItemTemplate Push(int id, const char* text, int y) {
    return {id, C::Button, text, 103, y, 54, 14, kShown | PushButton | TabStop, ExStyle::None};
}

// The lone radio is a group of its own: the Group style of the next one closes it, and the
// end of the template closes the pair.
constexpr DialogItemTemplate kProbeItems[] = {
    Number(IDP_HOURS, 9),
    SpinFor(IDP_HOURS_SPIN),
    Number(IDP_MINUTES, 25),
    SpinFor(IDP_MINUTES_SPIN),
    Number(IDP_SECONDS, 41),
    Radio(IDP_SOLO, "solo", 9),
    Radio(IDP_DOWN, "down", 25, Group),
    Radio(IDP_UP, "up", 41),
    {IDP_BOX, C::Button, "box", 103, 9, 54, 13, kShown | AutoCheckBox, ExStyle::None},
    Push(IDP_START, "START", 25),
    Push(IDP_PAUSE, "PAUSE", 42),
    {IDP_BAR, C::Progress, "", 7, 64, 150, 10, kShown, ExStyle::None},
};

constexpr DialogTemplate kProbeDialog{
    .id = IDP_DIALOG,
    .style = FrameStyle::Popup | FrameStyle::Caption | FrameStyle::SysMenu | FrameStyle::SetFont,
    .exStyle = ExStyle::AppWindow,
    .x = 0,
    .y = 0,
    .cx = 164,
    .cy = 82,
    .menu = IDP_MENU,
    .caption = "Probe",
    .fontFace = "MS Sans Serif",
    .fontPoints = 8,
    .items = kProbeItems,
};

constexpr MenuItemTemplate kLeftItems[] = {{"E&xit", IDP_EXIT}};
constexpr MenuItemTemplate kRightItems[] = {{"&Info", IDP_INFO}};
constexpr PopupMenuTemplate kProbePopups[] = {
    {"&Probe", false, kLeftItems},
    {"&More", true, kRightItems},
};
constexpr MenuTemplate kProbeMenu{IDP_MENU, kProbePopups};

constexpr const DialogTemplate* kDialogs[] = {&kProbeDialog};
constexpr const MenuTemplate* kMenus[] = {&kProbeMenu};

}  // namespace

constinit const ResourceModule kProbeResources{kDialogs, kMenus};
