#pragma once

// Private: the desktop changing under the windows while they show: its scale factor and its
// screens. Qt 6.4 changes a window's device pixel ratio when the desktop's scale changes (X11's
// XSETTINGS Xft/DPI) but leaves the native window, its size hints and its backing store as they
// were; and it never moves a window whose screen went away.

class QWidget;

namespace ScreenChanges {

// The toolkit is connected: from now on every top-level window follows the desktop.
void Follow();
// A window went to another screen: it is looked at as after a change of the screens.
void Changed();

}  // namespace ScreenChanges
