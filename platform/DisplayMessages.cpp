#include "DisplayEnd.h"

#include <QLoggingCategory>
#include <QString>
#include <atomic>
#include <cstdio>
#include <cstring>

// The toolkit's messages: the one place that hears of a Wayland connection's end, and Qt's
// fatal ones said plainly.
namespace DisplayEnd {
namespace {

QLoggingCategory::CategoryFilter g_previousFilter = nullptr;
std::atomic<bool> g_warningsShown{true};

bool IsDefaultCategory(const char* name) {
    return !name || std::strcmp(name, "default") == 0;
}

// Logging rules may silence qWarning(); the Wayland warning must still reach HearWarning, so
// the default category keeps its warnings and the handler drops those the rules would.
void KeepDefaultWarnings(QLoggingCategory* category) {
    if (g_previousFilter)
        g_previousFilter(category);
    if (IsDefaultCategory(category->categoryName())) {
        g_warningsShown = category->isEnabled(QtWarningMsg);
        category->setEnabled(QtWarningMsg, true);
    }
}

// Qt ends with an abort when its platform plugin cannot connect; say it plainly and end.
void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg) {
        HearWarning(message);
        if (IsDefaultCategory(context.category) && !g_warningsShown)
            return;
    }
    if (type == QtFatalMsg)
        EndWithout(qPrintable(message.section('\n', 0, 0)));
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

void InstallMessages() {
    qInstallMessageHandler(OnMessage);
    g_previousFilter = QLoggingCategory::installFilter(KeepDefaultWarnings);
}

}  // namespace DisplayEnd
