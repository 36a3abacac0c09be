#include "WinApp.h"

#include <unistd.h>

#include <QApplication>
#include <QStyleFactory>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "IconLoader.h"
#include "Services.h"
#include "Signals.h"
#include "Wnd.h"
#include "accessible/AccessibleFactory.h"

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

bool g_displayOpen = false;

[[noreturn]] void EndForDisplay(const char* detail) {
    if (g_displayOpen)
        std::fprintf(stderr, "vantick: lost the connection to the display (%s).\n", detail);
    else
        std::fprintf(stderr,
                     "vantick: cannot open a display (%s); Vantick needs a graphical desktop.\n",
                     detail);
    std::fflush(stderr);
    _exit(1);  // no core dump, no half-built toolkit to tear down
}

// Qt's last words when the display's connection breaks: xcb then calls exit(1), Wayland
// _exit(1), right after the warning.
bool SaysDisplayLost(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && (message.startsWith(QLatin1String("The X11 connection broke")) ||
                                    message.startsWith(QLatin1String("The Wayland connection")));
}

// The main window goes as at any other end, so its settings are written. Requests to the dead
// display fail at once: xcb and Wayland drop them.
[[noreturn]] void SaveAndEnd(const std::string& detail) {
    CWinApp* app = AfxGetApp();
    if (CWnd* main = app ? app->m_pMainWnd : nullptr; main && main->HasWindow())
        main->DestroyWindow();
    EndForDisplay(detail.c_str());
}

// xcb warns on the GUI thread, Wayland on its event thread. Widgets are the GUI thread's: it
// is woken to save and end, while the thread that heard of the loss waits instead of ending.
void EndForLostDisplay(const std::string& detail) {
    if (QThread::currentThread() == qApp->thread())
        SaveAndEnd(detail);
    QMetaObject::invokeMethod(
        qApp, [detail] { SaveAndEnd(detail); }, Qt::QueuedConnection);
    // The GUI thread may be stuck in the dead connection itself.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EndForDisplay(detail.c_str());
}

// Qt ends with an abort when its platform plugin cannot connect or loses the display; say it
// plainly and end instead.
void FatalToExit(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (g_displayOpen && SaysDisplayLost(type, message))
        EndForLostDisplay(message.section('\n', 0, 0).toStdString());
    if (type == QtFatalMsg)
        EndForDisplay(qPrintable(message.section('\n', 0, 0)));
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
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
    QApplication::setApplicationName(QStringLiteral("Vantick"));
    QGuiApplication::setDesktopFileName(QLatin1String(kApplicationId));
    InstallAccessibleFactory();
}

int AfxWinMain(int argc, char** argv) {
    if (!HasDisplay())
        EndForDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    // The desktop's factor as it is (Xft.dpi 120 is 1.25): a rounded one leaves the window at
    // 100 % while its point-sized menu text follows the desktop. DotScaler keeps the LED dots
    // even at any factor.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    qInstallMessageHandler(FatalToExit);
    QApplication qtApp(argc, argv);
    g_displayOpen = true;
    AfxConfigureToolkit();
    AfxInstallEndSignals();
    if (!g_app)
        return 1;
    g_app->InitInstance();
    return 0;
}
