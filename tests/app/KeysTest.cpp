// The main window from the keyboard alone: the menu bar gives the keys back, a box or dialog
// gives the focus back to the control that had it, and Tab reaches every control a user sets.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>

#include "platform/WinApp.h"
#include "platform/widgets/DialogFrame.h"
#include "tests/timer/TimerFixture.h"

namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Keys by the names QKeySequence reads ("Esc", "Alt+H"), between spaces; "Alt" alone is the
// Alt key pressed and let go.
std::vector<Key> KeysOf(const char* names) {
    std::vector<Key> keys;
    for (const QString& name : QString::fromUtf8(names).split(' ', Qt::SkipEmptyParts)) {
        if (name == "Alt") {
            keys.push_back({Qt::Key_Alt, Qt::AltModifier});
            continue;
        }
        const QKeySequence sequence(name);
        EXPECT_EQ(sequence.count(), 1) << name.toStdString();
        keys.push_back({sequence[0].key(), sequence[0].keyboardModifiers()});
    }
    return keys;
}

// The control names the tests speak of.
const std::pair<int, const char*> kNames[] = {
    {IDC_START, "START"},           {IDC_PAUSE, "PAUSE"},
    {IDC_HOURS, "hours"},           {IDC_MINUTES, "minutes"},
    {IDC_SECONDS, "seconds"},       {IDC_COUNT_DOWN, "count down"},
    {IDC_COUNT_UP, "count up"},     {IDC_HOUR, "hour"},
    {IDC_QUARTER, "quarter"},       {IDC_ALARM, "alarm"},
    {IDC_CONTINUOUS, "continuous"},
};

class KeysTest : public TimerFixture {
protected:
    void SetUp() override {
        TimerFixture::SetUp();
        // As in the program: its dialogs are the main window's.
        AfxGetApp()->m_pMainWnd = &dlg;
        Frame()->show();
        Activate();
    }
    void TearDown() override { AfxGetApp()->m_pMainWnd = nullptr; }
    QWidget* Frame() { return WidgetOf(dlg); }
    QMenuBar* Bar() { return TestAccess::MenuBar(*qobject_cast<DialogFrame*>(Frame())); }
    void Activate() {
        Frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    }
    // A key as the desktop delivers it: to the window that has the keyboard. On X11 a menu
    // never takes the window's activation; the offscreen platform's menus do, and give it to
    // nobody when they close, so the main window is made active again then.
    void Press(Key k) {
        QWindow* target = QGuiApplication::focusWindow();
        if (!target) {
            Activate();
            target = QGuiApplication::focusWindow();
        }
        QTest::keyClick(target, k.key, k.modifiers);
        if (!QGuiApplication::focusWindow() && !QApplication::activePopupWidget())
            Activate();
    }
    void Keys(const char* names) {
        for (Key k : KeysOf(names)) Press(k);
    }
    std::string NameOf(const QWidget* w) {
        if (!w)
            return "nothing";
        if (w == Bar())
            return "the menu bar";
        for (auto [id, name] : kNames)
            if (w == Widget(id))
                return name;
        if (auto* menu = qobject_cast<const QMenu*>(w))
            return menu->title().remove('&').toStdString() + " menu";
        return w->metaObject()->className();
    }
    // Where the keys go, what the bar highlights and which menu is open.
    std::string Keyboard() {
        const QAction* lit = Bar()->activeAction();
        return NameOf(QApplication::focusWidget()) + ", lit " +
               (lit ? lit->text().remove('&').toStdString() : "-") + ", open " +
               NameOf(QApplication::activePopupWidget());
    }
    // Answers the window titled `title`, inside its modal loop, with a key once it is the active
    // window; true once it has.
    std::function<bool()> AnswerWhenActive(const char* title, const char* key) {
        const Key answer = KeysOf(key).front();
        auto timer = std::make_shared<QTimer>();
        auto answered = std::make_shared<bool>(false);
        QObject::connect(timer.get(), &QTimer::timeout, [title, answer, answered] {
            QWidget* window = QApplication::activeWindow();
            if (*answered || !window || window->windowTitle() != title)
                return;
            *answered = true;
            QTest::keyClick(window->windowHandle(), answer.key, answer.modifiers);
        });
        timer->start(10);
        return [timer, answered] { return *answered; };
    }
    void CloseMenus() {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
};

// Alt highlights the bar; Escape closes an open menu and then leaves the bar, giving the keys
// back to the control that had them; the bar's own keys (Return, Tab) are the bar's.
TEST_F(KeysTest, EscapeLeavesTheMenuBarForTheControlThatHadTheKeys) {
    struct Case {
        int from;
        const char* keys;
        const char* after;
    };
    const Case cases[] = {
        {IDC_START, "Alt", "the menu bar, lit Program, open nothing"},
        {IDC_START, "Alt Esc", "START, lit -, open nothing"},
        {IDC_START, "Alt Esc Esc", "START, lit -, open nothing"},
        {IDC_START, "Alt Space", "nothing, lit Program, open Program menu"},
        {IDC_START, "Alt Return", "nothing, lit Program, open Program menu"},
        {IDC_START, "Alt Tab", "the menu bar, lit Help, open nothing"},
        {IDC_START, "Alt Tab Esc", "START, lit -, open nothing"},
        {IDC_START, "Alt+P", "nothing, lit Program, open Program menu"},
        {IDC_START, "Alt+P Esc", "the menu bar, lit Program, open nothing"},
        {IDC_START, "Alt+P Esc Esc", "START, lit -, open nothing"},
        {IDC_START, "Alt+H Left Esc Esc", "START, lit -, open nothing"},
        {IDC_COUNT_UP, "Alt Esc", "count up, lit -, open nothing"},
        {IDC_ALARM, "Alt+H Esc Esc", "alarm, lit -, open nothing"},
    };
    for (const Case& c : cases) {
        Widget(c.from)->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(Keyboard(), NameOf(Widget(c.from)) + ", lit -, open nothing");
        Keys(c.keys);
        EXPECT_EQ(Keyboard(), c.after) << "from " << NameOf(Widget(c.from)) << ": " << c.keys;
        CloseMenus();
        Activate();
    }
}

// The user's way out, which also shows where the focus went: START is drawn with its focus
// frame, which a focus set by the program alone does not draw.
TEST_F(KeysTest, AfterAltEscapeEscapeSpaceActsOnTheControl) {
    Widget(IDC_PAUSE)->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = Widget(IDC_START)->grab().toImage();
    Widget(IDC_START)->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(Widget(IDC_START)->grab().toImage(), unfocused);
    Keys("Alt Esc Esc");
    EXPECT_NE(Widget(IDC_START)->grab().toImage(), unfocused) << "START shows no focus";
    Keys("Space");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opens";
    EXPECT_EQ(Captions(), "STOP/PAUSE") << "START started";
    Keys("Alt Esc Esc Space");
    EXPECT_EQ(Captions(), "START/PAUSE") << "and stopped";
}

// However a box or dialog opened, the control that had the keys before the menu bar took them
// has them again once it closes: Space acts on it, and the bar highlights nothing.
TEST_F(KeysTest, ABoxOrDialogGivesTheFocusBackToTheControlThatHadIt) {
    struct Case {
        const char* how;
        int from;
        bool timeUp;         // a one-second countdown runs out after the keys
        const char* keys;    // or the last of them opens the window
        const char* window;  // its title
        const char* answer;  // the key that closes it
        const char* captionsAfterSpace;
    };
    const Case cases[] = {
        {"F1 from a control", IDC_START, false, "F1", "Help", "Return", "STOP/PAUSE"},
        {"F1 from another control", IDC_COUNT_UP, false, "F1", "Help", "Return", "START/PAUSE"},
        {"Alt, Esc, Esc, F1", IDC_START, false, "Alt Esc Esc F1", "Help", "Return", "STOP/PAUSE"},
        {"F1 in the menu bar", IDC_START, false, "Alt F1", "Help", "Return", "STOP/PAUSE"},
        {"Help, Introduction", IDC_START, false, "Alt+H I", "Help", "Return", "STOP/PAUSE"},
        {"Help, About", IDC_COUNT_UP, false, "Alt+H A", "About", "Esc", "START/PAUSE"},
        {"Program, Exit answered No", IDC_START, false, "Alt+P E", "Exit", "N", "STOP/PAUSE"},
        // START again would refuse the countdown that ended.
        {"Time is up! in the menu bar", IDC_START, true, "Alt", "Message", "Return", nullptr},
        {"Time is up! in an open menu", IDC_START, true, "Alt+H", "Message", "Return", nullptr},
    };
    Services::SetMessageBoxes(nullptr);  // the real boxes, answered from the keyboard
    for (const Case& c : cases) {
        dlg.m_bRunning = 0;
        dlg.m_btnStart.SetWindowText("START");
        if (c.timeUp) {
            SetCountdown("0", "0", "1");
            Widget(IDC_START)->setFocus(Qt::OtherFocusReason);
            Keys("Space");
            ASSERT_EQ(Captions(), "STOP/PAUSE") << c.how;
        } else if (Radios() != "01") {
            Click(IDC_COUNT_UP);
        }
        Widget(c.from)->setFocus(Qt::OtherFocusReason);
        const auto answered = AnswerWhenActive(c.window, c.answer);
        Keys(c.keys);
        if (c.timeUp)
            Run(1100ms);
        EXPECT_TRUE(answered()) << c.how << ": " << c.window << " did not open";
        EXPECT_TRUE(PumpUntil([&] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::none_of(windows.begin(), windows.end(), [&](const QWidget* w) {
                return w->isVisible() && w->windowTitle() == c.window;
            });
        })) << c.how
            << ": " << c.window << " stays open";
        EXPECT_TRUE(dlg.HasWindow()) << c.how;
        Activate();
        EXPECT_EQ(Keyboard(), NameOf(Widget(c.from)) + ", lit -, open nothing") << c.how;
        if (!c.captionsAfterSpace)
            continue;
        Keys("Space");
        EXPECT_EQ(Captions(), c.captionsAfterSpace) << c.how;
    }
}

// The order Tab visits, from START, and Shift+Tab the other way; what is disabled is passed by.
TEST_F(KeysTest, TabVisitsTheButtonsTheEditsTheRadiosAndTheSoundBoxes) {
    struct Case {
        bool countdown;
        int hour, quarter, alarm, continuous;
        bool back;
        std::vector<int> order;
    };
    const std::vector<int> countUp = {IDC_START,    IDC_PAUSE,      IDC_COUNT_DOWN,
                                      IDC_COUNT_UP, IDC_HOUR,       IDC_QUARTER,
                                      IDC_ALARM,    IDC_CONTINUOUS, IDC_START};
    const std::vector<int> countDown = {IDC_START,   IDC_PAUSE,      IDC_HOURS,      IDC_MINUTES,
                                        IDC_SECONDS, IDC_COUNT_DOWN, IDC_COUNT_UP,   IDC_HOUR,
                                        IDC_QUARTER, IDC_ALARM,      IDC_CONTINUOUS, IDC_START};
    const Case cases[] = {
        {false, 1, 0, 1, 0, false, countUp},
        {false, 1, 0, 1, 0, true, {countUp.rbegin(), countUp.rend()}},
        {true, 1, 0, 1, 0, false, countDown},
        {true, 1, 0, 1, 0, true, {countDown.rbegin(), countDown.rend()}},
        // "quarter" without "hour", and "alarm" under "continuous", are disabled.
        {false,
         0,
         0,
         1,
         1,
         false,
         {IDC_START, IDC_PAUSE, IDC_COUNT_DOWN, IDC_COUNT_UP, IDC_HOUR, IDC_CONTINUOUS, IDC_START}},
    };
    for (const Case& c : cases) {
        Click(c.countdown ? IDC_COUNT_DOWN : IDC_COUNT_UP);
        dlg.m_bHour = c.hour;
        dlg.m_bQuarter = c.quarter;
        dlg.m_bAlarm = c.alarm;
        dlg.m_bContinuous = c.continuous;
        for (int id : {IDC_HOUR, IDC_QUARTER, IDC_ALARM, IDC_CONTINUOUS})
            dlg.GetDlgItem(id)->EnableWindow(TRUE);
        dlg.ApplySoundInterlocks();
        dlg.UpdateData(FALSE);
        Widget(IDC_START)->setFocus(Qt::OtherFocusReason);
        std::vector<std::string> expected, visited;
        for (int id : c.order) expected.push_back(NameOf(Widget(id)));
        visited.push_back(NameOf(QApplication::focusWidget()));
        for (std::size_t i = 1; i < c.order.size(); ++i) {
            Keys(c.back ? "Shift+Tab" : "Tab");
            visited.push_back(NameOf(QApplication::focusWidget()));
        }
        EXPECT_EQ(visited, expected)
            << (c.countdown ? "count down" : "count up") << (c.back ? ", Shift+Tab" : ", Tab")
            << ", boxes " << c.hour << c.quarter << c.alarm << c.continuous;
    }
}

// A box reached with Tab shows that it has the focus, and Space toggles it as a click does:
// its handler runs, with the interlock of its pair.
TEST_F(KeysTest, SpaceTogglesTheSoundBoxTabReachedAsAClickDoes) {
    // Check states and enabled states of hour, quarter, alarm, continuous: "1e" is checked
    // and enabled, "0-" unchecked and disabled; then the members the handlers read.
    auto boxes = [this] {
        std::string s;
        for (int id : {IDC_HOUR, IDC_QUARTER, IDC_ALARM, IDC_CONTINUOUS}) {
            auto* box = static_cast<CButton*>(dlg.GetDlgItem(id));
            s += std::to_string(box->GetCheck()) + (box->IsWindowEnabled() ? "e " : "- ");
        }
        return s + std::to_string(dlg.m_bHour) + std::to_string(dlg.m_bQuarter) +
               std::to_string(dlg.m_bAlarm) + std::to_string(dlg.m_bContinuous);
    };
    const std::pair<int, const char*> presses[] = {
        {IDC_QUARTER, "1- 1e 1e 0e 1110"},    {IDC_QUARTER, "1e 0e 1e 0e 1010"},
        {IDC_HOUR, "0e 0- 1e 0e 0010"},       {IDC_HOUR, "1e 0e 1e 0e 1010"},
        {IDC_CONTINUOUS, "1e 0e 1- 1e 1011"}, {IDC_CONTINUOUS, "1e 0e 1e 0e 1010"},
        {IDC_ALARM, "1e 0e 0e 0- 1000"},      {IDC_ALARM, "1e 0e 1e 0e 1010"},
    };
    ASSERT_EQ(boxes(), "1e 0e 1e 0e 1010");
    for (auto [id, after] : presses) {
        QWidget* box = Widget(id);
        Widget(IDC_START)->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = box->grab().toImage();
        for (int tabs = 0; tabs < 12 && QApplication::focusWidget() != box; ++tabs) Keys("Tab");
        ASSERT_EQ(QApplication::focusWidget(), box) << NameOf(box) << " is never reached";
        EXPECT_NE(box->grab().toImage(), unfocused) << NameOf(box) << " shows no focus";
        Keys("Space");
        EXPECT_EQ(boxes(), after) << NameOf(box);
        EXPECT_EQ(QApplication::focusWidget(), box) << NameOf(box);
    }
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

}  // namespace
