// What a screen reader reads of the main window and what its actions do, through Qt's
// accessibility interfaces, the ones Qt's AT-SPI bridge serves.
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QtGui/private/qaccessiblebridgeutils_p.h>
#include <functional>
#include <map>

#include "platform/widgets/SegmentedProgress.h"
#include "tests/timer/TimerFixture.h"

namespace {

QAccessibleInterface* Iface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

std::string Str(const QString& s) {
    return s.toStdString();
}

std::string NameOf(QAccessibleInterface* i) {
    // A missing object gets a name of its own, so a comparison fails with a readable message
    // instead of a crash.
    return i ? Str(i->text(QAccessible::Name)) : "(none)";
}

// Every object below `root`, depth first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
    // The parent is visited before its children, which decides what counts as the first match in
    // Find.
    visit(root);
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i))
            Walk(child, visit);
}

// Looks controls up by identifier or by role and name, reads the LED digits back from the painted
// window, and acts through the accessibility interfaces as a reader would. The tests compare these
// views with each other and with the dialog's own members.
class AccessibilityTest : public TimerFixture {
protected:
    QAccessibleInterface* Control(int id) { return Iface(Widget(id)); }
    QAccessibleInterface* Window() { return Iface(WidgetOf(dlg)); }
    // The first object of a role and name anywhere in the window.
    QAccessibleInterface* Find(QAccessible::Role role, const std::string& name) {
        QAccessibleInterface* found = nullptr;
        // Walk cannot be stopped early, so the check on found keeps the first match from being
        // replaced by a later one. The role matters as much as the name: "Time" is both a group
        // and the readout inside it.
        Walk(Window(), [&](QAccessibleInterface* i) {
            if (!found && i->role() == role && NameOf(i) == name)
                found = i;
        });
        return found;
    }
    std::string ReadoutText(const char* group) {
        QAccessibleInterface* readout = Find(QAccessible::StaticText, group);
        // Returned as text so that the caller's comparison fails and shows it, while the rest of
        // the test still runs.
        if (!readout || !readout->textInterface())
            return "(no readout)";
        EXPECT_EQ(NameOf(readout->parent()), group) << "inside its group";
        EXPECT_EQ(readout->parent()->role(), QAccessible::Grouping);
        // An end of -1 reads to the end of the text.
        return Str(readout->textInterface()->text(0, -1));
    }
    // The six digits an LED area shows, colons lit or not.
    std::array<int, 6> Drawn(int y) {
        // Both LED areas start at x 20 and measure 138 by 41; the clock's is at y 30 and the
        // timer's at y 100.
        const QImage area = ClientSurface(dlg).copy(20, y, 138, 41);
        // Of the eight cells, 2 and 5 hold the colons and are skipped.
        const int cells[6] = {0, 1, 3, 4, 6, 7};
        std::array<int, 6> d{};
        for (int i = 0; i < 6; ++i) d[i] = led::ReadDigit(area, led::kCellX[cells[i]], 10);
        return d;
    }
    std::string ClockDrawn() {
        const auto d = Drawn(30);
        return Format("%d%d:%d%d:%d%d", d[0], d[1], d[2], d[3], d[4], d[5]);
    }
    // Below one hour the cells are m m s s t 0.
    std::string TimerDrawn(bool belowOneHour) {
        const auto d = Drawn(100);
        // The cells carry no hours in this layout, so "00:" is put in front to match the spoken
        // form. Digits 0 0 1 2 2 0 become "00:00:12.2", with the last one left out.
        return belowOneHour ? Format("00:%d%d:%d%d.%d", d[0], d[1], d[2], d[3], d[4])
                            : Format("%d%d:%d%d:%d%d", d[0], d[1], d[2], d[3], d[4], d[5]);
    }
    template <class... A>
    static std::string Format(const char* f, A... a) {
        char s[32];
        // Bounded by the buffer, so an unexpectedly long result is cut instead of overrunning it.
        std::snprintf(s, sizeof s, f, a...);
        return s;
    }
    void Act(int id, const QString& action) {
        // The interface's call may return before the program has acted, which is why Settle
        // follows before anything is checked.
        Control(id)->actionInterface()->doAction(action);
        Settle();
    }
    // What a reader's request left for the event loop: a deferred click or notification.
    void Settle() {
        // Keeps the event loop running for 120 ms, so delayed as well as queued work gets its
        // turn; the extra pass picks up what that work posted at the end.
        QTest::qWait(120);
        QCoreApplication::processEvents();
    }
    void SetTextAsReader(int id, const char* text) {
        QAccessibleInterface* edit = Control(id);
        // The range from 0 to the character count covers the whole old text, so this replaces it
        // and does not insert.
        edit->editableTextInterface()->replaceText(0, edit->textInterface()->characterCount(),
                                                   QString::fromLatin1(text));
        Settle();
    }
};

TEST_F(AccessibilityTest, EveryControlHasItsRoleNameStateAndValue) {
    TickOnNewSecond();
    struct Row {
        int id;
        QAccessible::Role role;
        const char* name;
        const char* value;  // text(Value); null: not checked
        int checked;        // -1: not checkable
        bool enabled;
    };
    const Row rows[] = {
        {IDC_START, QAccessible::PushButton, "START", nullptr, -1, true},
        {IDC_PAUSE, QAccessible::PushButton, "PAUSE", nullptr, -1, true},
        {IDC_HOURS, QAccessible::SpinBox, "hours", "0", -1, false},
        {IDC_MINUTES, QAccessible::SpinBox, "minutes", "0", -1, false},
        {IDC_SECONDS, QAccessible::SpinBox, "seconds", "0", -1, false},
        {IDC_COUNT_DOWN, QAccessible::RadioButton, "count down", nullptr, 0, true},
        {IDC_COUNT_UP, QAccessible::RadioButton, "count up", nullptr, 1, true},
        {IDC_HOUR, QAccessible::CheckBox, "hour", nullptr, 1, true},
        {IDC_QUARTER, QAccessible::CheckBox, "quarter", nullptr, 0, true},
        {IDC_ALARM, QAccessible::CheckBox, "alarm", nullptr, 1, true},
        {IDC_CONTINUOUS, QAccessible::CheckBox, "continuous", nullptr, 0, true},
        {IDC_PROGRESS, QAccessible::ProgressBar, "Countdown", "0", -1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QAccessibleInterface* i = Control(r.id);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), r.role);
        EXPECT_EQ(NameOf(i), r.name);
        if (r.value) {
            EXPECT_EQ(Str(i->text(QAccessible::Value)), r.value);
        }
        EXPECT_EQ(i->state().checkable, r.checked >= 0);
        if (r.checked >= 0) {
            EXPECT_EQ(i->state().checked, r.checked == 1);
        }
        EXPECT_EQ(!i->state().disabled, r.enabled);
    }

    // Each edit is labelled by the label beside it, and is with its up-down control one spin
    // button, as a toolkit's spin box is: the value and the arrows' actions are the edit's.
    // What the bridge offers is the actions it finds and an Increase and a Decrease for any
    // value.
    const QStringList arrows{QAccessibleActionInterface::increaseAction(),
                             QAccessibleActionInterface::decreaseAction()};
    struct Spin {
        int edit, arrows, upper;
    };
    for (auto [id, arrowsId, upper] : {Spin{IDC_HOURS, IDC_SPIN_HOURS, 99},
                                       Spin{IDC_MINUTES, IDC_SPIN_MINUTES, 59},
                                       Spin{IDC_SECONDS, IDC_SPIN_SECONDS, 59}}) {
        SCOPED_TRACE(id);
        QAccessibleInterface* edit = Control(id);
        const QAccessible::State s = edit->state();
        EXPECT_TRUE(s.editable && !s.readOnly && s.selectableText && !s.multiLine);
        const auto labels = edit->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first->role(), QAccessible::StaticText);
        EXPECT_EQ(NameOf(labels[0].first), NameOf(edit));
        ASSERT_NE(edit->textInterface(), nullptr);
        EXPECT_EQ(Str(edit->textInterface()->text(0, -1)), "0");
        QAccessibleValueInterface* v = edit->valueInterface();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->currentValue().toInt(), 0);
        EXPECT_EQ(v->minimumValue().toInt(), 0);
        EXPECT_EQ(v->maximumValue().toInt(), upper);
        EXPECT_EQ(v->minimumStepSize().toInt(), 1) << "an arrow's step";
        EXPECT_EQ(QAccessibleBridgeUtils::effectiveActionNames(edit), arrows);
        // Where the arrows are drawn is the spin button's too.
        QWidget* spin = Widget(arrowsId);
        const QWidget* line = Widget(id);
        EXPECT_EQ(edit->rect(), QRect(line->mapToGlobal(QPoint(0, 0)), line->size())
                                    .united(QRect(spin->mapToGlobal(QPoint(0, 0)), spin->size())));
    }
    int spinButtons = 0;
    Walk(Window(), [&](QAccessibleInterface* i) {
        spinButtons += i->role() == QAccessible::SpinBox;
        EXPECT_EQ(qobject_cast<SpinButton*>(i->object()), nullptr) << "the arrows are no object";
    });
    EXPECT_EQ(spinButtons, 3);
    QAccessibleValueInterface* bar = Control(IDC_PROGRESS)->valueInterface();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimumValue().toInt(), 0);
    auto* drawn = qobject_cast<SegmentedProgress*>(Widget(IDC_PROGRESS));
    drawn->SetRange(0, 900);
    drawn->SetPos(900);
    EXPECT_EQ(bar->currentValue().toInt(), drawn->LitSegments());
    EXPECT_EQ(bar->maximumValue(), bar->currentValue()) << "a full bar reads full";
    drawn->SetPos(450);
    EXPECT_EQ(bar->currentValue().toInt() * 2, bar->maximumValue().toInt()) << "half, half";

    EXPECT_EQ(Window()->role(), QAccessible::Window);
    EXPECT_EQ(NameOf(Window()), Title());
    QAccessibleInterface* status = Iface(WidgetOf(dlg.m_statusBar));
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(NameOf(status), "Timer stopped");
    EXPECT_EQ(Str(status->textInterface()->text(0, -1)), "Timer stopped");

    // Whatever a reader can reach or learn from is named; menus are named by their items.
    const QAccessible::Role named[] = {
        QAccessible::PushButton,   QAccessible::RadioButton, QAccessible::CheckBox,
        QAccessible::EditableText, QAccessible::SpinBox,     QAccessible::StaticText,
        QAccessible::ProgressBar,  QAccessible::StatusBar,   QAccessible::Grouping,
        QAccessible::MenuItem,     QAccessible::Window};
    int panels = 0;
    Walk(Window(), [&](QAccessibleInterface* i) {
        panels += i->role() == QAccessible::Grouping;
        if (std::find(std::begin(named), std::end(named), i->role()) != std::end(named)) {
            EXPECT_FALSE(i->text(QAccessible::Name).isEmpty())
                << "role " << i->role() << " without a name";
        }
    });
    // Read in parts as a reader reads by word or character, and shown.
    QAccessibleInterface* clock = Find(QAccessible::StaticText, "Time");
    EXPECT_EQ(Str(clock->textInterface()->text(3, 5)), "00");
    EXPECT_EQ(Str(clock->textInterface()->text(-4, 99)), "12:00:01");
    EXPECT_EQ(Str(clock->textInterface()->text(5, 3)), "") << "an end before the start";
    int from = -1, to = -1;
    clock->textInterface()->attributes(2, &from, &to);
    EXPECT_EQ(std::pair(from, to), std::pair(0, 8));
    EXPECT_TRUE(clock->state().readOnly);
    EXPECT_FALSE(clock->state().invisible);
    // Where a magnifier or a flat review looks: on the LEDs.
    const QWidget* client = WidgetOf(dlg)->findChild<ClientArea*>();
    EXPECT_EQ(Find(QAccessible::StaticText, "Time")->rect(),
              QRect(client->mapToGlobal(QPoint(20, 30)), QSize(138, 41)));
    EXPECT_EQ(Find(QAccessible::StaticText, "Timer")->rect(),
              QRect(client->mapToGlobal(QPoint(20, 100)), QSize(138, 41)));
    int containers = 0;
    Walk(Window(),
         [&](QAccessibleInterface* i) { containers += i->role() == QAccessible::Client; });
    EXPECT_EQ(containers, 1) << "the client area alone: the LEDs' views are painting";
    EXPECT_EQ(panels, 3) << "Time, Timer and Sound Signals; the caption-less frame is painting";
    for (const char* group : {"Time", "Timer", "Sound Signals"})
        EXPECT_NE(Find(QAccessible::Grouping, group), nullptr) << group;
}

TEST_F(AccessibilityTest, TheWindowIsNamedByItsTitleAsItChanges) {
    TickOnNewSecond();
    EXPECT_EQ(NameOf(Window()), "00:00:00 - Vantick");
    Click(IDC_COUNT_DOWN);
    // The title is read again only after a tick on a new second has followed the click.
    TickOnNewSecond();
    EXPECT_EQ(NameOf(Window()), "00:00:00 - Vantick - Countdown");
}

// The readouts read what their digits show, tick by tick.
TEST_F(AccessibilityTest, TheReadoutsReadWhatTheDigitsShow) {
    struct Step {
        const char* what;
        std::function<void()> act;
        bool belowOneHour;
        const char* timer;  // null: only compared with the digits
    };
    // The steps share one dialog and run in order, each starting from the state the one before
    // left, so they cannot be reordered or dropped singly.
    const Step steps[] = {
        {"at a new second", [this] { TickOnNewSecond(); }, true, "00:00:00.0"},
        {"a stopwatch running",
         [this] {
             Click(IDC_START);
             // The reading expected is a tenth behind the 12.3 seconds run. The pause step then
             // reads 12.3 and must still do so after two more seconds.
             Run(12300ms);
         },
         true, "00:00:12.2"},
        {"paused",
         [this] {
             Click(IDC_PAUSE);
             Run(2s);
         },
         true, "00:00:12.3"},
        {"a countdown from one hour on",
         [this] {
             Click(IDC_START);  // stop
             SetCountdown("1", "0", "5");
             Click(IDC_START);
             // The countdown starts at 3605 seconds, so 3 seconds leave 3602, shown as 01:00:02
             // without tenths. The next step runs 2.5 more and passes below the hour, where the
             // display changes its layout and tenths appear.
             Run(3s);
         },
         false, "01:00:02"},
        {"below one hour", [this] { Run(2500ms); }, true, "00:59:59.6"},
        {"at its end",
         [this] {
             Click(IDC_START);
             SetCountdown("0", "0", "2");
             // Queued before the start, because the box comes up while Run is still ticking and
             // needs its answer there.
             fakes.boxes.Answer(IDOK);
             Click(IDC_START);
             // Slightly more than the 2 seconds set, so the end is reached within this step.
             Run(2100ms);
         },
         true, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // Compared with the painted digits after each step, so a readout that is right in itself
        // but out of step with the LEDs fails too.
        EXPECT_EQ(ReadoutText("Time"), ClockDrawn());
        EXPECT_EQ(ReadoutText("Timer"), TimerDrawn(s.belowOneHour));
        if (s.timer) {
            EXPECT_EQ(ReadoutText("Timer"), s.timer);
        }
    }
    // Also shows that no other box came up during any of the steps.
    EXPECT_EQ(ShownBoxes(), std::vector<std::string>{"Time is up!"});
}

// A reader's action takes the path a click, a key or typing takes, and is refused where they
// would be.
TEST_F(AccessibilityTest, ActionsGoThroughTheProgramAsInputDoes) {
    const QString toggle = QAccessibleActionInterface::toggleAction();
    const QString press = QAccessibleActionInterface::pressAction();

    SetTextAsReader(IDC_SECONDS, "7");
    EXPECT_EQ(Text(IDC_SECONDS), "0") << "a disabled edit refuses";

    Act(IDC_COUNT_DOWN, toggle);
    EXPECT_EQ(Radios(), "10");
    EXPECT_EQ(dlg.m_nCountDown, 1) << "the program heard the click";
    EXPECT_TRUE(EditsEnabled());

    QAccessibleInterface* seconds = Control(IDC_SECONDS);
    seconds->editableTextInterface()->replaceText(0, 1, "7");
    EXPECT_EQ(Str(seconds->text(QAccessible::Value)), "0") << "not within the reader's call";
    Settle();
    EXPECT_EQ(Str(seconds->text(QAccessible::Value)), "7");
    EXPECT_EQ(dlg.m_nSeconds, 7u) << "the edit's notification ran the exchange";
    EXPECT_EQ(dlg.m_nTimerValue, 70);

    Act(IDC_MINUTES, QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(Text(IDC_MINUTES), "1");
    EXPECT_EQ(dlg.m_nTimerValue, 670);
    Act(IDC_SECONDS, QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(Control(IDC_SECONDS)->valueInterface()->currentValue().toInt(), 6);

    // As a click does, a toggle takes the focus to the box; a press leaves it where it is.
    Control(IDC_SECONDS)->actionInterface()->doAction(
        QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(QApplication::focusWidget(), Widget(IDC_SECONDS));
    Act(IDC_PAUSE, press);
    EXPECT_EQ(QApplication::focusWidget(), Widget(IDC_SECONDS));
    Act(IDC_PAUSE, press);
    Act(IDC_HOUR, toggle);
    EXPECT_EQ(QApplication::focusWidget(), Widget(IDC_HOUR));
    EXPECT_EQ(dlg.m_bHour, 0) << "the box's handler read it";
    ASSERT_TRUE(Control(IDC_QUARTER)->state().disabled) << "its partner, disabled by it";
    Act(IDC_QUARTER, toggle);
    EXPECT_EQ(dlg.m_btnQuarter.GetCheck(), 0) << "a disabled box refuses";

    // The reader's call returns before the program acts, as a box it opens would hold the
    // call until closed.
    Control(IDC_START)->actionInterface()->doAction(press);
    EXPECT_EQ(dlg.m_bRunning, 0) << "not within the reader's call";
    auto* start = qobject_cast<QAbstractButton*>(Widget(IDC_START));
    EXPECT_TRUE(start->isDown()) << "held down as a click holds it";
    Control(IDC_SECONDS)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(Text(IDC_SECONDS), "6") << "not within the reader's call";
    Settle();
    EXPECT_FALSE(start->isDown());
    EXPECT_EQ(Text(IDC_SECONDS), "7");
    EXPECT_EQ(dlg.m_bRunning, 1);
    EXPECT_EQ(Text(IDC_START), "STOP");

    // While running, what typing and the arrows get: the same box. A text as it is changes
    // nothing, and gets none.
    SetTextAsReader(IDC_SECONDS, "7");
    fakes.boxes.Answer(IDOK);
    SetTextAsReader(IDC_SECONDS, "9");
    fakes.boxes.Answer(IDOK);
    Act(IDC_SECONDS, QAccessibleActionInterface::increaseAction());
    fakes.boxes.Answer(IDOK);
    Control(IDC_SECONDS)->valueInterface()->setCurrentValue(3);
    Settle();
    fakes.boxes.Answer(IDOK);
    Act(IDC_COUNT_UP, toggle);
    EXPECT_EQ(ShownBoxes(),
              (std::vector<std::string>{"Timer is running", "Timer is running", "Timer is running",
                                        "Timer is running!\n Stop Timer first"}));
    EXPECT_EQ(Radios(), "10") << "the refusal put the radios back";

    // A window held by a box takes no action, as it takes no click.
    fakes.boxes.Answer(IDOK, [&] {
        Act(IDC_PAUSE, press);
        EXPECT_EQ(dlg.m_bPaused, 0);
        Act(IDC_HOURS, QAccessibleActionInterface::increaseAction());
        EXPECT_EQ(Text(IDC_HOURS), "0");
    });
    dlg.MessageBox("held", "Error", MB_ICONERROR);
}

// A reader moves the caret and the selection, reads where a character stands and which one
// stands at a point, and writes through each editing call.
TEST_F(AccessibilityTest, AnEditIsReadAndWrittenAsAReaderDoes) {
    // The edits accept text only in countdown mode.
    Click(IDC_COUNT_DOWN);
    QAccessibleInterface* edit = Control(IDC_MINUTES);
    // The widget behind the interface, used to check that what a reader sets arrives there, and
    // the other way round.
    auto* line = qobject_cast<QLineEdit*>(Widget(IDC_MINUTES));
    QAccessibleTextInterface* text = edit->textInterface();
    QAccessibleEditableTextInterface* write = edit->editableTextInterface();

    write->replaceText(0, -1, "1");  // -1: to the end
    Settle();
    EXPECT_EQ(dlg.m_nMinutes, 1u);
    // Offset 1 is the end of "1", so the text becomes "15". Deleting from 0 up to but not
    // including 1 then leaves "5".
    write->insertText(1, "5");
    Settle();
    EXPECT_EQ(dlg.m_nMinutes, 15u);
    write->deleteText(0, 1);
    Settle();
    EXPECT_EQ(Text(IDC_MINUTES), "5");
    EXPECT_EQ(dlg.m_nMinutes, 5u);
    // Setting the value replaces the whole text, whatever was there, and is heard by the program
    // like the calls above.
    edit->setText(QAccessible::Value, "34");
    Settle();
    EXPECT_EQ(dlg.m_nMinutes, 34u);

    text->setCursorPosition(1);
    EXPECT_EQ(line->cursorPosition(), 1);
    EXPECT_EQ(text->cursorPosition(), 1);
    EXPECT_EQ(text->selectionCount(), 0);
    // The first argument is the index of the selection, 0 because a line edit has just one; 0 to 2
    // are the offsets, with the end excluded.
    text->setSelection(0, 0, 2);
    EXPECT_EQ(Str(line->selectedText()), "34");
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 2));
    EXPECT_EQ(text->selectionCount(), 1);
    text->removeSelection(0);
    EXPECT_FALSE(line->hasSelectedText());
    // Adding works like setting here: the one selection becomes 1 to 2, which is the "4" of "34".
    text->addSelection(1, 2);
    EXPECT_EQ(Str(line->selectedText()), "4");
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 2));

    // Offsets from a reader outside the text are taken as its nearest ends.
    text->setSelection(0, -5, 99);
    EXPECT_EQ(Str(line->selectedText()), "34");
    text->setCursorPosition(99);
    EXPECT_EQ(text->cursorPosition(), 2);
    EXPECT_EQ(Str(text->text(-3, 99)), "34");
    // Both offsets lie past the two characters, so nothing is replaced. The next call starts at
    // -2, taken as 0, and swaps the "3" for a "5".
    write->replaceText(7, 3, "");
    write->replaceText(-2, 1, "5");
    Settle();
    EXPECT_EQ(Text(IDC_MINUTES), "54");

    const QRect first = text->characterRect(0), second = text->characterRect(1);
    // Character rectangles are in screen coordinates, so the edit's own area is converted before
    // the two are compared.
    const QRect box(line->mapToGlobal(QPoint(0, 0)), line->size());
    EXPECT_TRUE(box.contains(first) && box.contains(second)) << "on the edit";
    EXPECT_FALSE(first.isEmpty());
    // QRect::right is the last column inside the rectangle, so one more is where the neighbour
    // begins.
    EXPECT_EQ(second.left(), first.right() + 1) << "the second character after the first";
    // One pixel inside the second character, to keep clear of the border it shares with the first.
    EXPECT_EQ(text->offsetAtPoint(second.topLeft() + QPoint(1, 1)), 1);
    EXPECT_EQ(Str(text->text(1, -1)), "4");
}

TEST_F(AccessibilityTest, TheRadioPairMovesWithTheArrowKeys) {
    QWidget* up = Widget(IDC_COUNT_UP);
    // "count up" is checked at the start, so the focus begins on the checked button, as it would
    // for someone using the keyboard.
    up->setFocus();
    QTest::keyClick(up, Qt::Key_Left);
    EXPECT_EQ(Radios(), "10");
    // The focus has to move along with the check, or the next arrow key would start from the wrong
    // button.
    EXPECT_EQ(QApplication::focusWidget(), Widget(IDC_COUNT_DOWN));
    EXPECT_TRUE(EditsEnabled()) << "the move was a click the program heard";
    QTest::keyClick(Widget(IDC_COUNT_DOWN), Qt::Key_Down);
    EXPECT_EQ(Radios(), "01");
    EXPECT_FALSE(EditsEnabled());
}

// With a reader listening, each change of a readout, the status bar, the progress bar or a
// spin button is told once; with none, nothing is sent. A readout's last field is told with
// the field before it (a running timer's tenths with its second, or with its stop; the
// clock's seconds with its minute), while a reader reading it gets the digits shown.
TEST_F(AccessibilityTest, EachChangeIsToldOnceAndOnlyToAListener) {
    // What each object told: "removed>inserted" for a text, the value for a value.
    static std::vector<std::pair<QObject*, std::string>>* seen = nullptr;
    // The readouts' texts as a reader following their changes has them.
    static std::map<QObject*, std::string>* followed = nullptr;
    std::vector<std::pair<QObject*, std::string>> events;
    std::map<QObject*, std::string> models;
    seen = &events;
    followed = &models;
    const auto record = [](QAccessibleEvent* e) {
        if (e->type() == QAccessible::TextUpdated) {
            const auto* u = static_cast<QAccessibleTextUpdateEvent*>(e);
            seen->emplace_back(e->object(), Str(u->textRemoved() + ">" + u->textInserted()));
            if (auto model = followed->find(e->object()); model != followed->end()) {
                const auto at = std::size_t(u->changePosition());
                const std::string removed = Str(u->textRemoved());
                EXPECT_EQ(model->second.substr(at, removed.size()), removed) << "what it had";
                model->second.replace(at, removed.size(), Str(u->textInserted()));
            }
        } else if (e->type() == QAccessible::ValueChanged) {
            const auto* v = static_cast<QAccessibleValueChangeEvent*>(e);
            seen->emplace_back(e->object(), Str(v->value().toString()));
        }
    };
    QObject* timer = Find(QAccessible::StaticText, "Timer")->object();
    QObject* clock = Find(QAccessible::StaticText, "Time")->object();
    const auto follow = [&] {
        models = {{timer, ReadoutText("Timer")}, {clock, ReadoutText("Time")}};
    };
    QObject* status = WidgetOf(dlg.m_statusBar);
    const auto told = [&](QObject* object) {
        std::vector<std::string> texts;
        for (const auto& [o, what] : events)
            if (o == object)
                texts.push_back(what);
        return texts;
    };
    TickOnNewSecond();
    Click(IDC_START);
    Run(1s);

    ASSERT_EQ(ReadoutText("Timer"), "00:00:00.9");
    follow();
    TestAccess::RecordAccessibleEvents(record);
    Run(300ms);  // six ticks, three new tenths
    EXPECT_EQ(ReadoutText("Timer"), TimerDrawn(true)) << "read while running";
    EXPECT_EQ(told(status), std::vector<std::string>{}) << "running on: nothing to tell";
    Click(IDC_PAUSE);
    TickOnNewSecond();
    QCoreApplication::processEvents();
    TestAccess::RecordAccessibleEvents(nullptr);
    // The new second at once, the tenths after it with the pause, as the characters changed.
    EXPECT_EQ(told(timer), (std::vector<std::string>{"0.9>1.0", "0>3"}));
    EXPECT_EQ(models[timer], ReadoutText("Timer"));
    EXPECT_EQ(told(clock), std::vector<std::string>{}) << "its new seconds wait for the minute";
    EXPECT_EQ(told(status), std::vector<std::string>{"Timer running>Timer paused"});
    Run(1s);
    EXPECT_EQ(told(timer).size(), 2u) << "nobody listens any more";

    // A countdown lights the bar segment by segment; each new one is told once, as read. Its
    // readout tells each second, and its end.
    Click(IDC_PAUSE);  // resume
    Click(IDC_START);  // stop
    SetCountdown("0", "0", "3");
    QObject* bar = Widget(IDC_PROGRESS);
    QObject* spin = Widget(IDC_SECONDS);  // the edit: the spin button a reader knows
    Tick();
    events.clear();
    follow();
    TestAccess::RecordAccessibleEvents(record);
    const auto shown = [this] {
        return Str(Control(IDC_PROGRESS)->valueInterface()->currentValue().toString());
    };
    std::vector<std::string> lit{shown()};
    Click(IDC_START);
    fakes.boxes.Answer(IDOK);
    for (int i = 0; i < 70; ++i) {
        fakes.clock.Advance(50ms);
        Tick();
        const std::string now = shown();
        if (lit.back() != now)
            lit.push_back(now);
    }
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text, "Time is up!");
    lit.erase(lit.begin());  // the value before the first change
    // The 0 at the end, then the countdown's start shown again.
    EXPECT_EQ(told(timer),
              (std::vector<std::string>{"3.0>2.9", "2.9>1.9", "1.9>0.9", "9>0", "0.0>3.0"}));
    EXPECT_EQ(models[timer], ReadoutText("Timer"));
    ASSERT_EQ(ReadoutText("Time").substr(0, 6), "12:00:");
    Run(60s);
    EXPECT_EQ(told(clock).size(), 1u) << "the new minute";
    EXPECT_EQ(models[clock], "12:01:00") << "told as it came";
    EXPECT_EQ(ReadoutText("Time"), ClockDrawn()) << "read: the seconds shown";
    ClickSpin(IDC_SPIN_SECONDS, true);
    TestAccess::RecordAccessibleEvents(nullptr);
    EXPECT_GT(lit.size(), 3u);
    EXPECT_EQ(told(bar), lit);
    EXPECT_EQ(told(spin), (std::vector<std::string>{"4", "3>4"})) << "its value, and Qt's text";
}

// A reader's action lands after the request is answered. A box that opens meanwhile (the
// countdown's end, or a box of the action before) holds the window as it holds the mouse:
// the action is refused when it would land, not only when it is asked, and is not kept for
// after the box.
TEST_F(AccessibilityTest, AnActionRefusedWhereABoxOpenedBeforeItLanded) {
    struct Row {
        const char* what;
        int id;
        std::function<void(QAccessibleInterface*)> ask;
    };
    const auto doing = [](QString action) {
        return [action](QAccessibleInterface* i) { i->actionInterface()->doAction(action); };
    };
    const Row rows[] = {
        {"Press", IDC_START, doing(QAccessibleActionInterface::pressAction())},
        {"Toggle", IDC_CONTINUOUS, doing(QAccessibleActionInterface::toggleAction())},
        {"Increase", IDC_SECONDS, doing(QAccessibleActionInterface::increaseAction())},
        {"Decrease", IDC_SECONDS, doing(QAccessibleActionInterface::decreaseAction())},
        {"a value set", IDC_SECONDS,
         [](QAccessibleInterface* i) { i->valueInterface()->setCurrentValue(9); }},
        {"a text written", IDC_SECONDS,
         [](QAccessibleInterface* i) { i->editableTextInterface()->replaceText(0, -1, "8"); }},
    };
    SetCountdown("0", "0", "5");
    const auto state = [this] {
        return Text(IDC_START) + " " + Text(IDC_SECONDS) + " " +
               std::to_string(dlg.m_btnContinuous.GetCheck()) + " " +
               std::to_string(dlg.m_nTimerValue);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string before = state();
        r.ask(Control(r.id));
        fakes.boxes.Answer(IDOK, [&] {
            Settle();
            EXPECT_EQ(state(), before) << "refused while the box is open";
        });
        dlg.MessageBox("held", "Error", MB_ICONERROR);
        Settle();
        EXPECT_EQ(state(), before) << "and not done after it";

        // Asked with no box on the way, it lands.
        r.ask(Control(r.id));
        Settle();
        EXPECT_NE(state(), before);
        if (dlg.m_bRunning)
            Click(IDC_START);
    }

    // Nor where the button was hidden meanwhile; it is let go of.
    auto* start = qobject_cast<QAbstractButton*>(Widget(IDC_START));
    Control(IDC_START)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    start->hide();
    Settle();
    start->show();
    EXPECT_EQ(Text(IDC_START), "START");
    EXPECT_FALSE(start->isDown());

    // The press's own box holds off a toggle asked just after the press.
    Click(IDC_COUNT_UP);
    Click(IDC_COUNT_DOWN);
    SetCountdown("0", "0", "0");
    const int continuous = dlg.m_btnContinuous.GetCheck();
    fakes.boxes.Answer(IDOK, [&] { Settle(); });
    Control(IDC_START)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Control(IDC_CONTINUOUS)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    Settle();
    ASSERT_EQ(fakes.boxes.shown.back().text, "Set a time first");
    EXPECT_EQ(dlg.m_btnContinuous.GetCheck(), continuous);
}

// A value a reader sets is what the arrows would reach: the edit is written and notifies as
// a click on an arrow makes it, with the arrows' refusals.
TEST_F(AccessibilityTest, AValueSetStepsTheSpinButtonAsTheArrowsDo) {
    struct Row {
        QVariant value;
        const char* reads;  // the edit afterwards
    };
    const Row rows[] = {{7, "7"},   {59, "59"}, {60, "59"}, {-1, "59"}, {QVariant(3.5), "59"},
                        {"12", "12"}, {0, "0"},   {QVariant(4.0), "4"}};
    Click(IDC_COUNT_DOWN);
    QAccessibleValueInterface* seconds = Control(IDC_SECONDS)->valueInterface();
    ASSERT_NE(seconds, nullptr) << "the edit is the spin button";
    for (const Row& r : rows) {
        SCOPED_TRACE(Str(r.value.toString()));
        seconds->setCurrentValue(r.value);
        Settle();
        EXPECT_EQ(Text(IDC_SECONDS), r.reads);
        EXPECT_EQ(seconds->currentValue().toInt(), std::stoi(r.reads));
        EXPECT_EQ(dlg.m_nSeconds, unsigned(std::stoi(r.reads))) << "the dialog heard it";
        EXPECT_EQ(static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDC_SPIN_SECONDS))->GetPos(),
                  std::stoi(r.reads))
            << "the arrows' position";
    }
    EXPECT_EQ(dlg.m_nTimerValue, 40);

    // Typed, the number is the value a step starts from, as for the arrows.
    Type(IDC_SECONDS, "21");
    EXPECT_EQ(seconds->currentValue().toInt(), 21);
    ClickSpin(IDC_SPIN_SECONDS, false);
    EXPECT_EQ(seconds->currentValue().toInt(), 20);

    // The arrows' box while running, and their refusal under a box.
    Click(IDC_START);
    fakes.boxes.Answer(IDOK);
    seconds->setCurrentValue(30);
    Settle();
    fakes.boxes.Answer(IDOK);
    ClickSpin(IDC_SPIN_SECONDS, true);
    EXPECT_EQ(ShownBoxes(), (std::vector<std::string>{"Timer is running", "Timer is running"}));
    Click(IDC_START);
}

// The progress bar offers no action: only the program moves it. Qt's bridge adds an
// Increase and a Decrease to whatever has a value; what the bridge offers is read here.
TEST_F(AccessibilityTest, TheProgressBarOffersNoAction) {
    QAccessibleInterface* bar = Control(IDC_PROGRESS);
    auto* drawn = qobject_cast<SegmentedProgress*>(Widget(IDC_PROGRESS));
    drawn->SetRange(0, 900);
    drawn->SetPos(450);
    const int lit = bar->valueInterface()->currentValue().toInt();
    ASSERT_GT(lit, 0);
    EXPECT_EQ(QAccessibleBridgeUtils::effectiveActionNames(bar), QStringList{});
    for (const QString& action : {QAccessibleActionInterface::increaseAction(),
                                  QAccessibleActionInterface::decreaseAction()})
        EXPECT_FALSE(QAccessibleBridgeUtils::performEffectiveAction(bar, action));
    ASSERT_NE(bar->valueInterface(), nullptr) << "its value is still read";
    EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), lit);
    EXPECT_EQ(drawn->Pos(), 450);
}

// What a reader hears of an edit's selection: the focus first; then only changes the user
// made or saw. Qt selects an edit's text on a Tab into it before it tells of the focus, and
// deselects it on the way out; the spin writing its buddy anew takes the selection with the
// old text.
TEST_F(AccessibilityTest, TheFocusComesFirstAndOnlySelectionsThatChangedFollow) {
    static std::vector<std::string>* seen = nullptr;
    std::vector<std::string> events;
    seen = &events;
    const auto record = [](QAccessibleEvent* e) {
        const auto* w = qobject_cast<const QWidget*>(e->object());
        const QString name = w ? QAccessible::queryAccessibleInterface(e->object())
                                     ->text(QAccessible::Name)
                               : QString();
        if (e->type() == QAccessible::Focus)
            seen->push_back("focus " + Str(name));
        else if (e->type() == QAccessible::TextSelectionChanged)
            seen->push_back("selection " + Str(name));
        else if (e->type() == QAccessible::TextCaretMoved)
            seen->push_back("caret " + Str(name));
        else if (e->type() == QAccessible::ValueChanged)
            seen->push_back(
                "value " + Str(name) + " " +
                Str(static_cast<QAccessibleValueChangeEvent*>(e)->value().toString()));
    };
    Click(IDC_COUNT_DOWN);
    auto* seconds = qobject_cast<QLineEdit*>(Widget(IDC_SECONDS));
    TestAccess::RecordAccessibleEvents(record);
    seconds->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Str(seconds->selectedText()), "0") << "Qt selected it";
    QTest::keyClick(seconds, Qt::Key_Up);
    QTest::keyClick(seconds, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(seconds, Qt::Key_4);
    QTest::keyClick(seconds, Qt::Key_A, Qt::ControlModifier);
    Widget(IDC_MINUTES)->setFocus(Qt::TabFocusReason);
    TestAccess::RecordAccessibleEvents(nullptr);
    EXPECT_FALSE(seconds->hasSelectedText()) << "Qt deselected it";
    EXPECT_EQ(events, (std::vector<std::string>{
                          "focus seconds", "value seconds 1", "selection seconds",
                          "value seconds 4", "selection seconds", "caret seconds",
                          "selection seconds", "focus minutes"}));
}

}  // namespace
