#include "Fakes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "app/TimerDlg.h"
#include "platform/Dialog.h"
#include "platform/QtAccess.h"
#include "platform/Services.h"
#include "platform/TickSource.h"
#include "platform/Wnd.h"
#include "platform/widgets/DialogFrame.h"
#include "tests/support/TestAccess.h"

// The new time is in place before the service is told, so a tick that wakes reads the changed
// clock.
void FakeClock::StepWallClock(std::chrono::nanoseconds d) {
    now += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
    Services::ClockWasSetByHand();
}

void FakeClock::SetUtc(int year, int month, int day, int hour, int minute, int second, int ms) {
    using namespace std::chrono;
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month{unsigned(month)},
                       std::chrono::day{unsigned(day)}};
    now = time_point_cast<system_clock::duration>(date + hours{hour} + minutes{minute} +
                                                  seconds{second} + milliseconds{ms});
    TickSource::WakeAll();
}

// Shifts the time by the offset and splits it as UTC, so the machine's own time zone has no part
// in it. With an offset of 3600, time 0 gives 01:00.
std::tm FakeClock::LocalTime(std::time_t t) const {
    const std::time_t shifted = t + std::time_t(utcOffset.count());
    std::tm local{};
    gmtime_r(&shifted, &local);
    return local;
}

int ScriptedMessageBoxes::Show(const MessageBoxRequest& request) {
    // The owner's top-level window as the layer reports it: blocked, not greyed.
    CWnd window;
    QtAccess::Attach(window, WidgetOf(request.owner) ? WidgetOf(request.owner)->window() : nullptr);
    // Recorded before the script is looked at, so an unexpected box is listed too.
    shown.push_back({request.text.str(), request.caption.str(), request.type,
                     window.IsWindowEnabled() != FALSE});
    // Fails the test but still answers, so the code that asked goes on instead of waiting.
    if (script.empty()) {
        ADD_FAILURE() << "a message box the test did not expect: \"" << request.text.str() << "\" ("
                      << request.caption.str() << ")";
        return IDOK;
    }
    // Taken off the script before its code runs: a box opened from within that code gets the next
    // step.
    Step step = std::move(script.front());
    script.pop_front();
    if (step.whileOpen)
        step.whileOpen();
    return step.answer;
}

FakeServices::FakeServices() {
    clock.SetUtc(2026, 12, 17, 12, 0, 0);
    Services::SetClock(&clock);
    Services::SetMessageBoxes(&boxes);
    Services::SetScreen(&screen);
    Services::SetSoundOutput(&sound);
    Services::SetNotifications(&notifications);
    profileDir = std::make_unique<QTemporaryDir>();
    Services::SetProfilePath(profileDir->filePath("vantick/vantick.ini"));
    Services::SetCachePath(CachePath());
}

QString FakeServices::CachePath() const {
    return profileDir->filePath("cache/vantick/font-fit");
}

QString FakeServices::ProfilePath() const {
    return profileDir->filePath("vantick/vantick.ini");
}

// Runs before the members are destroyed, so the services hold no pointer to a fake that is gone.
FakeServices::~FakeServices() {
    EXPECT_TRUE(boxes.script.empty()) << boxes.script.size() << " scripted box(es) never shown";
    Services::SetClock(nullptr);
    Services::SetMessageBoxes(nullptr);
    Services::SetScreen(nullptr);
    Services::SetSoundOutput(nullptr);
    Services::SetNotifications(nullptr);
    Services::SetProfilePath(QString());
    Services::SetCachePath(QString());
}

// The condition is checked before the time, so one that already holds succeeds without running any
// events, and one met in the last pass still counts.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void PumpEvents(int ms) {
    QElapsedTimer timer;
    timer.start();
    // Runs the events at least once, even for 0 ms.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < ms);
}

std::string WriteTempFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        return {};
    return path.toStdString();
}

const QImage& ClientSurface(const CDialog& dialog) {
    // Static because a reference is returned; it stands in when the dialog has no frame widget.
    static const QImage none;
    auto* frame = qobject_cast<DialogFrame*>(WidgetOf(dialog));
    return frame ? TestAccess::Surface(*frame->Client()) : none;
}

void ComposeReadout(CTimerDlg& dlg, const int (&digits)[6], bool blankColons, int x, int y) {
    CClientDC dc(&dlg);
    dlg.FillDisplay();
    dlg.DrawReadout(digits);
    // Drawing the readout takes no word on the colons, so they are blanked afterwards, and before
    // the copy to the client area.
    if (blankColons)
        dlg.BlankColons();
    dlg.BlitDisplay(dc, x, y);
}

// A filter on the application sees the events of its widgets before they do. The watched area must
// outlive the recorder, which asks it about each paint.
PaintRecorder::PaintRecorder(QWidget* area) : m_area(area) {
    QCoreApplication::instance()->installEventFilter(this);
}

PaintRecorder::~PaintRecorder() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool PaintRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // A child at (10, 5) that repaints its own (0, 0) is recorded at (10, 5).
    if (w == m_area || m_area->isAncestorOf(w))
        paints.push_back(
            {w, static_cast<QPaintEvent*>(event)->region().translated(w->mapTo(m_area, QPoint()))});
    // False lets the event go on, so the widget still paints.
    return false;
}

// Counts paint events, so one whose region meets the rectangle in several pieces counts once.
int PaintRecorder::CountTouching(const QRect& r) const {
    return int(std::count_if(paints.begin(), paints.end(),
                             [&r](const Paint& p) { return p.region.intersects(r); }));
}
