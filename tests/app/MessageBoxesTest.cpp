/*
 * Drives the main dialog along one user path per table row until a message box opens, then
 * compares that box with the row's expectation. A path's call does not return while its box is
 * open, so a polling timer does the reading: it fires in the box's own event loop, records what
 * the box shows and presses Enter, which lets the path carry on. The reader must therefore exist
 * before the path starts. A path may open several boxes in turn; all are recorded and the last is
 * compared.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cctype>
#include <ostream>

#include "platform/widgets/DialogFrame.h"
#include "tests/timer/TimerFixture.h"

namespace {

// A box as the user meets it.
struct Box {
    // buttons joins the labels with "/", mnemonics included, as in "&Yes/&No". owner is "none",
    // "main dialog", "main dialog, not held" or "another window".
    std::string text, caption, icon, buttons, defaultButton, owner;
    bool closeButton;
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Box's namespace.
// PrintToString escapes the line break that a text may hold, which keeps a failure readable.
void PrintTo(const Box& b, std::ostream* os) {
    *os << "{" << ::testing::PrintToString(b.text) << ", \"" << b.caption << "\", " << b.icon
        << ", " << b.buttons << ", default " << b.defaultButton << ", owner " << b.owner
        << ", close button " << b.closeButton << "}";
}

std::string IconName(QMessageBox::Icon icon) {
    switch (icon) {
        case QMessageBox::NoIcon:
            return "none";
        case QMessageBox::Information:
            return "information";
        case QMessageBox::Warning:
            return "warning";
        case QMessageBox::Critical:
            return "critical";
        case QMessageBox::Question:
            return "question";
    }
    // Reached only by a value outside the enumerators; with no default label, a compiler can still
    // warn about an unhandled one.
    return "?";
}

// Reads each box the layer opens from the QMessageBox itself, then answers it with Enter, as a
// user does: its default button must take it.
class BoxReader {
public:
    explicit BoxReader(CDialog& owner) : m_owner(owner) {
        // The lambda holds this, which stays valid because the connection ends with m_poll, a
        // member of the same object.
        QObject::connect(&m_poll, &QTimer::timeout, [this] { ReadOpenBox(); });
        // An interval of 0 fires whenever the running event loop has handled its pending events,
        // nested loops of modal boxes included.
        m_poll.start(0);
    }
    std::vector<Box> boxes;

private:
    void ReadOpenBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The cast gives null both when nothing modal is open and when the modal widget is no
        // message box. A box not yet shown is left for a later tick.
        if (!box || !box->isVisible())
            return;
        // The values follow Box's member order. The two "none" entries for default button and
        // owner stand unless the code below finds one.
        Box read{box->text().toStdString(),
                 box->windowTitle().toStdString(),
                 IconName(box->icon()),
                 "",
                 "none",
                 "none",
                 box->windowFlags().testFlag(Qt::WindowCloseButtonHint)};
        for (QAbstractButton* b : box->buttons()) {
            read.buttons += (read.buttons.empty() ? "" : "/") + b->text().toStdString();
            auto* push = qobject_cast<QPushButton*>(b);
            if (push && push->isDefault())
                read.defaultButton = b->text().toStdString();
        }
        const QWindow* parent =
            box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        // Testing parent first keeps a box without a parent from matching a dialog without a
        // window handle, since both would be null. An owner still enabled while its box is open
        // gets a different text, so the row fails.
        if (parent && parent == WidgetOf(m_owner)->windowHandle())
            read.owner = m_owner.IsWindowEnabled() ? "main dialog, not held" : "main dialog";
        else if (parent)
            read.owner = "another window";
        boxes.push_back(read);
        QTest::keyClick(box, Qt::Key_Return);
        // If Enter did not close the box, the failure is recorded and the box rejected; otherwise
        // the path would wait in it forever.
        if (box->isVisible()) {
            ADD_FAILURE() << "\"" << read.text << "\" stays open";
            box->reject();
        }
    }

    CDialog& m_owner;
    QTimer m_poll;
};

// Declared ahead because Row's function pointer names the test class, while that class takes Row
// as its parameter type.
class MessageBoxesTest;

struct Row {
    const char* path;
    // A plain function pointer, so the lambdas in the table cannot capture and reach the dialog
    // only through the test passed in.
    void (*showBox)(MessageBoxesTest&);
    Box box;  // the last box the path shows
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.path;
}

// The using declarations in the public part let the table's lambdas, which are not members, call
// these helpers.
class MessageBoxesTest : public TimerFixture, public ::testing::WithParamInterface<Row> {
public:
    using TimerFixture::Click;
    using TimerFixture::Run;
    using TimerFixture::SetCountdown;
    using TimerFixture::Type;

    void StartCountdown(const char* seconds) {
        SetCountdown("0", "0", seconds);
        Click(IDC_START);
    }

    // Both names must match the full text with its "&". A name that matches nothing triggers
    // nothing, and the row then ends with "no box".
    void ChooseMenu(const char* menu, const char* item) {
        for (QAction* m :
             TestAccess::MenuBar(*qobject_cast<DialogFrame*>(WidgetOf(dlg)))->actions())
            if (m->text() == menu)
                for (QAction* a : m->menu()->actions())
                    if (a->text() == item)
                        a->trigger();
    }
};

// The text is left empty for WithText to fill in; the other fields are shared by the error rows.
const Box kError{"", "Error", "critical", "OK", "OK", "main dialog", true};

// Takes the box by value, so kError itself is not changed.
Box WithText(Box box, const char* text) {
    box.text = text;
    return box;
}

Box Exchange(const char* text) {
    return {text, "Vantick", "warning", "OK", "OK", "main dialog", true};
}

const Row kRows[] = {
    {"Program > Exit",
     [](MessageBoxesTest& t) { t.ChooseMenu("&Program", "&Exit"); },
     {"Quit Program?", "Exit", "question", "&Yes/&No", "&Yes", "main dialog", false}},
    {"START of a countdown from 0",
     [](MessageBoxesTest& t) {
         t.Click(IDC_COUNT_DOWN);
         t.Click(IDC_START);
     },
     WithText(kError, "Set a time first")},
    {"START after an ended run, with 0 typed during it",
     [](MessageBoxesTest& t) {
         // By the other rows' expectations, typing during the run and the run's end open boxes
         // too; the one compared is the last, from the second START.
         t.StartCountdown("1");
         t.Type(IDC_SECONDS, "0");
         t.Run(1500ms);
         t.Click(IDC_START);
     },
     WithText(kError, "Set a time first")},
    {"typing while a countdown runs",
     [](MessageBoxesTest& t) {
         t.StartCountdown("9");
         t.Type(IDC_SECONDS, "5");
     },
     WithText(kError, "Timer is running")},
    {"count up clicked while a countdown runs",
     [](MessageBoxesTest& t) {
         // Nine seconds keep the countdown running when the next click arrives.
         t.StartCountdown("9");
         t.Click(IDC_COUNT_UP);
     },
     WithText(kError, "Timer is running!\n Stop Timer first")},
    {"a countdown's end",
     [](MessageBoxesTest& t) {
         t.StartCountdown("1");
         // 1500 ms carries a countdown of 1 s past its end.
         t.Run(1500ms);
     },
     {"Time is up!", "Message", "warning", "OK", "OK", "main dialog", true}},
    {"an emptied edit", [](MessageBoxesTest& t) { t.SetCountdown("0", "0", ""); },
     Exchange("Geben Sie bitte eine positive ganze Zahl ein.")},
    {"hours over 99", [](MessageBoxesTest& t) { t.SetCountdown("100", "0", "0"); },
     Exchange("Geben Sie bitte eine ganze Zahl zwischen 0 und 99 ein.")},
    {"minutes over 59", [](MessageBoxesTest& t) { t.SetCountdown("0", "60", "0"); },
     Exchange("Geben Sie bitte eine ganze Zahl zwischen 0 und 59 ein.")},
    {"seconds over 59", [](MessageBoxesTest& t) { t.SetCountdown("0", "0", "60"); },
     Exchange("Geben Sie bitte eine ganze Zahl zwischen 0 und 59 ein.")},
};

// Every box the program shows, read from the real box its own path opens.
TEST_P(MessageBoxesTest, ShowsItsTextCaptionIconButtonsAndOwner) {
    Services::SetMessageBoxes(nullptr);
    BoxReader reader(dlg);
    GetParam().showBox(*this);
    // Has to stop the test here, as back() on an empty vector is undefined.
    ASSERT_FALSE(reader.boxes.empty()) << "no box";
    EXPECT_EQ(reader.boxes.back(), GetParam().box);
}

INSTANTIATE_TEST_SUITE_P(EveryBox, MessageBoxesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "Program > Exit" becomes "ProgramExit". Two paths that differ only
                             // in dropped characters would collide.
                             std::string name;
                             for (const char* p = info.param.path; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

}  // namespace
