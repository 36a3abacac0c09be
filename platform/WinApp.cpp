#include "WinApp.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdlib>

#include "DisplayEnd.h"
#include "IconLoader.h"
#include "ScreenChanges.h"
#include "Services.h"
#include "Signals.h"
#include "Wnd.h"
#include "accessible/AccessibleFactory.h"
#include "accessible/ReaderStatus.h"

namespace {

CWinApp* g_app = nullptr;

bool HasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;  // the user chose one; Qt tells if it fails
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

CWinApp::CWinApp(const char* appName) : m_strAppName(appName ? appName : "Vantick") {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() {
    return FALSE;
}

// What F1 shows is left open; nothing is shown.
void CWinApp::OnHelp() {}

HICON CWinApp::LoadIcon(UINT id) const {
    return LoadIconResource(id);
}

CWinApp* AfxGetApp() {
    return g_app;
}

const char* AfxGetAppName() {
    return g_app ? g_app->m_strAppName.c_str() : "Vantick";
}

// One style everywhere: the template's rectangles are measured against its metrics.
void AfxConfigureToolkit() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    ScreenChanges::Follow();
    ReaderStatus::Follow();
    QApplication::setApplicationName(QStringLiteral("Vantick"));
    QGuiApplication::setDesktopFileName(QLatin1String(kApplicationId));
    InstallAccessibleFactory();
}

int AfxWinMain(int argc, char** argv) {
    if (!HasDisplay())
        DisplayEnd::EndWithout("neither DISPLAY nor WAYLAND_DISPLAY is set");
    // The desktop's factor as it is (Xft.dpi 120 is 1.25): a rounded one leaves the window at
    // 100 % while its point-sized menu text follows the desktop. DotScaler keeps the LED dots
    // even at any factor.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    DisplayEnd::InstallMessages();
    QApplication qtApp(argc, argv);
    DisplayEnd::Opened();
    AfxConfigureToolkit();
    AfxInstallEndSignals();
    if (g_app)
        g_app->InitInstance();
    DisplayEnd::Closing();
    return g_app ? 0 : 1;
}
