#pragma once

#include <QObject>
#include <QRegion>
#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Services.h"

class QImage;
class QTemporaryDir;
class CDialog;
class CTimerDlg;

// A clock the test sets: a wall clock with a time zone, and a boot clock that goes on by
// itself only when the test lets time pass.
class FakeClock : public IClock {
public:
    std::chrono::system_clock::time_point Now() const override { return now; }
    std::tm LocalTime(std::time_t t) const override;
    std::chrono::nanoseconds SinceBoot() const override { return sinceBoot; }
    std::chrono::nanoseconds Awake() const override { return awake; }
    // Sets the wall clock only: UTC date and time with milliseconds.
    void SetUtc(int year, int month, int day, int hour, int minute, int second, int ms = 0);
    // Time passes: every clock moves.
    void Advance(std::chrono::milliseconds d) {
        Suspend(d);
        awake += d;
    }
    // The machine sleeps: the wall clock and the time since boot move on.
    void Suspend(std::chrono::milliseconds d) {
        now += d;
        sinceBoot += d;
    }
    // Somebody sets the wall clock; time since boot does not jump. The kernel tells sleeping
    // ticks, as it cancels their wall-clock alarms.
    void StepWallClock(std::chrono::nanoseconds d);

    std::chrono::system_clock::time_point now{};
    std::chrono::nanoseconds sinceBoot = std::chrono::hours(3);
    std::chrono::nanoseconds awake = std::chrono::hours(2);
    // East of UTC, without daylight saving.
    std::chrono::seconds utcOffset{0};
};

// Message boxes that answer from a script and record what they were asked. A step may
// run code while its box is "open", e.g. ticks of a nested loop. A box that the script does
// not answer fails the test.
class ScriptedMessageBoxes : public IMessageBoxPresenter {
public:
    struct Shown {
        std::string text;
        std::string caption;
        UINT type;
        bool ownerEnabled;
    };
    int Show(const MessageBoxRequest& request) override;
    void Answer(int answer, std::function<void()> whileOpen = {}) {
        script.push_back({answer, std::move(whileOpen)});
    }
    struct Step {
        int answer;
        std::function<void()> whileOpen;
    };
    std::deque<Step> script;
    std::vector<Shown> shown;
};

class FakeScreen : public IScreen {
public:
    CRect PrimaryRect() const override { return primary; }
    bool PlacesWindows() const override { return placesWindows; }
    CRect primary{0, 0, 1024, 768};
    bool placesWindows = true;
};

// Records what the program asks the sound output to do.
class RecordingSoundOutput : public ISoundOutput {
public:
    struct Played {
        const void* image;
        bool loop;
    };
    bool Play(const void* image, bool loop) override {
        plays.push_back({image, loop});
        events.push_back({image, loop});
        return true;
    }
    void Stop() override {
        ++stops;
        events.push_back({nullptr, false});
    }
    std::vector<Played> plays;
    std::vector<Played> events;  // plays and stops (a null image), in order
    int stops = 0;
};

// Records the desktop notifications asked for: "show SUMMARY|BODY" and "withdraw N".
class RecordingNotifications : public INotifications {
public:
    int Show(const CString& summary, const CString& body) override {
        calls.push_back("show " + summary.str() + "|" + body.str());
        return ++shown;
    }
    void Withdraw(int note) override { calls.push_back("withdraw " + std::to_string(note)); }
    std::vector<std::string> calls;
    int shown = 0;
};

// Installs the fakes for one test and takes them out again.
class FakeServices {
public:
    FakeServices();
    ~FakeServices();
    FakeClock clock;
    ScriptedMessageBoxes boxes;
    FakeScreen screen;
    RecordingSoundOutput sound;
    RecordingNotifications notifications;
    // The profile lives here for the test.
    std::unique_ptr<QTemporaryDir> profileDir;
    QString ProfilePath() const;
    // The start-up cache lives there too.
    QString CachePath() const;
};

// Runs the event loop until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 3000);
void PumpEvents(int ms = 0);

// Writes a file into a temporary folder; its path, or empty when it could not be written.
std::string WriteTempFile(const QTemporaryDir& dir, const char* name, const std::string& bytes);
// The smallest RIFF WAVE image: a header without chunks.
inline const std::string kEmptyWave("RIFF\x04\0\0\0WAVE", 12);

// The client surface of a dialog: what its client device contexts drew.
const QImage& ClientSurface(const CDialog& dialog);
// Draws a readout of six digits as the program's draw routines do, with the colons lit or
// blanked, and copies it to the client area at (x, y).
void ComposeReadout(CTimerDlg& dlg, const int (&digits)[6], bool blankColons, int x, int y);

class QWidget;

// While it lives, records every repaint of a widget or of a widget inside it: which widget,
// and the region in the outer widget's coordinates.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* area);
    ~PaintRecorder() override;
    struct Paint {
        QWidget* widget;
        QRegion region;
    };
    std::vector<Paint> paints;
    int CountTouching(const QRect& r) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_area;
};
