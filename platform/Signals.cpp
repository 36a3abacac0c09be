#include "Signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include "Dialog.h"
#include "QtAccess.h"
#include "WinApp.h"

namespace {

int g_pipe[2] = {-1, -1};
bool g_ending = false;

// Only what is safe in a handler: the GUI thread does the rest when the byte arrives.
void OnSignal(int) {
    const int saved = errno;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
    errno = saved;
}

// Every nested loop is asked to end first: the main dialog's loop returns only after them.
void EndProgram() {
    g_ending = true;
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QDialog*>(widget); box && box->isVisible())
            box->done(QDialog::Rejected);
    AfxEndModalDialogs(IDCANCEL);
    CWinApp* app = AfxGetApp();
    if (auto* main = dynamic_cast<CDialog*>(app ? app->m_pMainWnd : nullptr);
        main && main->HasWindow())
        QtAccess::Close(*main);
}

}  // namespace

bool AfxEnding() {
    return g_ending;
}

void AfxInstallEndSignals() {
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[16];
        while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        EndProgram();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
