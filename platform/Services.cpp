#include "Services.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <ctime>

#include "DesktopNotifications.h"
#include "Profile.h"
#include "QtAccess.h"
#include "SdlSoundOutput.h"
#include "Signals.h"
#include "Wnd.h"
#include "widgets/DialogFrame.h"

namespace {

class SystemClock : public IClock {
public:
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now();
    }
    std::tm LocalTime(std::time_t t) const override {
        std::tm local{};
        localtime_r(&t, &local);
        return local;
    }
    std::chrono::nanoseconds SinceBoot() const override {
        timespec ts{};
        clock_gettime(CLOCK_BOOTTIME, &ts);
        return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    }
    std::chrono::nanoseconds Awake() const override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    }
};

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Application modal. A question has no Cancel: only its buttons answer it, not Escape nor
// the close button.
class MessageBoxWindow : public QMessageBox {
public:
    MessageBoxWindow(Icon icon, const QString& title, const QString& text, bool buttonsOnly)
        : QMessageBox(icon, title, text), m_buttonsOnly(buttonsOnly) {
        // Before the flags: QMessageBox resets them when it sets the modality.
        setWindowModality(Qt::ApplicationModal);
        if (buttonsOnly)
            setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                           ~Qt::WindowCloseButtonHint);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!(m_buttonsOnly && event->matches(QKeySequence::Cancel)))
            QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (m_buttonsOnly)
            event->ignore();
        else
            QMessageBox::closeEvent(event);
    }

private:
    bool m_buttonsOnly;
};

class QtMessageBoxes : public IMessageBoxPresenter {
public:
    int Show(const MessageBoxRequest& request) override {
        // No Qt parent: the owner's input is blocked while the box is open, and that holds
        // for the owner's children too.
        const bool yesNo = (request.type & MB_TYPEMASK) == MB_YESNO;
        // Once the program ends on a signal, a box answers as if cancelled: never Yes.
        const int cancelled = yesNo ? IDNO : IDOK;
        if (AfxEnding())
            return cancelled;
        MessageBoxWindow box(IconOf(request.type), QString::fromUtf8(request.caption.c_str()),
                             QString::fromUtf8(request.text.c_str()), yesNo);
        QWidget* owner = request.owner ? WidgetOf(request.owner) : nullptr;
        if (owner)
            SetTransientOwner(&box, owner);
        if (yesNo) {
            QPushButton* yes = box.addButton(QMessageBox::Yes);
            box.addButton(QMessageBox::No);
            box.setDefaultButton(yes);
            yes->setText(QStringLiteral("&Yes"));
            return box.exec() == QMessageBox::Yes || box.clickedButton() == yes ? IDYES : IDNO;
        }
        box.addButton(QMessageBox::Ok);
        box.exec();
        return IDOK;
    }
};

class PrimaryScreen : public IScreen {
public:
    CRect PrimaryRect() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return CRect{};
        const QRect r = screen->geometry();
        return CRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    bool PlacesWindows() const override {
        // Wayland keeps a window's place from its client, whichever of Qt's plugins speaks it.
        return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    }
};

SystemClock g_systemClock;
ISoundOutput* g_soundOutput = nullptr;
QtMessageBoxes g_qtMessageBoxes;
PrimaryScreen g_primaryScreen;
IClock* g_clock = &g_systemClock;
IMessageBoxPresenter* g_messageBoxes = &g_qtMessageBoxes;
INotifications* g_notifications = nullptr;
DesktopNotifications* g_desktopNotifications = nullptr;

// Made on first use, and ended with the application: its thread must not outlive Qt.
void EndDesktopNotifications() {
    delete std::exchange(g_desktopNotifications, nullptr);
}
IScreen* g_screen = &g_primaryScreen;

}  // namespace

namespace Services {

IClock& Clock() {
    return *g_clock;
}
IMessageBoxPresenter& MessageBoxes() {
    return *g_messageBoxes;
}
INotifications& Notifications() {
    if (g_notifications)
        return *g_notifications;
    if (!g_desktopNotifications) {
        g_desktopNotifications = new DesktopNotifications;
        qAddPostRoutine(EndDesktopNotifications);
    }
    return *g_desktopNotifications;
}
IScreen& Screen() {
    return *g_screen;
}
ISoundOutput& SoundOutput() {
    return g_soundOutput ? *g_soundOutput : DefaultSoundOutput();
}

namespace {
QString& ProfileOverride() {
    static QString path;
    return path;
}

QString& CacheOverride() {
    static QString path;
    return path;
}

// The override, or a file in an XDG base folder: its variable (only an absolute path counts)
// or its default in the home folder.
QString PathOr(const QString& override, const char* variable, const char* fallbackInHome,
               const char* file) {
    if (!override.isEmpty())
        return override;
    QString folder = qEnvironmentVariable(variable);
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QDir::homePath() + QLatin1String(fallbackInHome);
    return folder + QLatin1String(file);
}
}  // namespace

QString ProfilePath() {
    return PathOr(ProfileOverride(), "XDG_CONFIG_HOME", "/.config", "/vantick/vantick.ini");
}

void SetProfilePath(const QString& path) {
    AfxFlushProfile();  // what was written belongs to the file it was written for
    ProfileOverride() = path;
}

QString CachePath() {
    return PathOr(CacheOverride(), "XDG_CACHE_HOME", "/.cache", "/vantick/font-fit");
}

void SetCachePath(const QString& path) {
    CacheOverride() = path;
}

void SetClock(IClock* clock) {
    g_clock = clock ? clock : &g_systemClock;
}
void SetMessageBoxes(IMessageBoxPresenter* presenter) {
    g_messageBoxes = presenter ? presenter : &g_qtMessageBoxes;
}
void SetNotifications(INotifications* notifications) {
    g_notifications = notifications;
}
void SetScreen(IScreen* screen) {
    g_screen = screen ? screen : &g_primaryScreen;
}
void SetSoundOutput(ISoundOutput* output) {
    g_soundOutput = output;
}

}  // namespace Services

int GetSystemMetrics(int index) {
    const CRect screen = Services::Screen().PrimaryRect();
    return index == SM_CXSCREEN ? screen.Width() : index == SM_CYSCREEN ? screen.Height() : 0;
}

BOOL AfxGetPrimaryScreenOrigin(CPoint* origin) {
    if (!Services::Screen().PlacesWindows())
        return FALSE;
    const CRect screen = Services::Screen().PrimaryRect();
    *origin = CPoint{screen.left, screen.top};
    return TRUE;
}
