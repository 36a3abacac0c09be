#include <gtest/gtest.h>

#include <QBackingStore>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <memory>
#include <qpa/qplatformbackingstore.h>
#include <qpa/qplatformwindow.h>

#include "app/TimerDlg.h"
#include "platform/QtAccess.h"
#include "platform/widgets/DialogFrame.h"
#include "tests/support/Fakes.h"
#include "tests/support/ImageAssert.h"

// The desktop changing under a window that shows. A scale change comes as X11's XSETTINGS
// change brings it: Qt changes the screen's factor and the screen says so.

namespace {

QScreen* Screen() {
    return QGuiApplication::primaryScreen();
}

void SetScale(qreal factor) {
    QHighDpiScaling::setScreenFactor(Screen(), factor);
    emit Screen()->logicalDotsPerInchChanged(Screen()->logicalDotsPerInch());
    emit Screen()->geometryChanged(Screen()->geometry());
}

struct Shown {
    explicit Shown(FakeServices&) {
        dlg = std::make_unique<CTimerDlg>();
        EXPECT_TRUE(dlg->Create(IDD_TIMER_DIALOG));
        dlg->KillTimer(CTimerDlg::kTickTimer);
        frame = qobject_cast<DialogFrame*>(WidgetOf(*dlg));
        frame->show();
        PumpEvents(50);
    }
    ~Shown() { dlg->DestroyWindow(); }
    QSize NativeSize() const { return frame->windowHandle()->handle()->geometry().size(); }
    // What the window's backing store holds, in device pixels.
    QImage Stored() const {
        PumpEvents(50);
        return frame->backingStore()->handle()->toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<CTimerDlg> dlg;
    DialogFrame* frame = nullptr;
};

class ScreenChangesTest : public ::testing::Test {
protected:
    void SetUp() override { fakes.clock.SetUtc(2026, 12, 17, 10, 20, 30, 0); }
    void TearDown() override { SetScale(1); }
    FakeServices fakes;
};

TEST_F(ScreenChangesTest, TheWindowIsLaidOutAgainAsAFreshStartAtTheNewFactorLaysItOut) {
    Shown changed(fakes);
    const QSize logical = changed.frame->size();
    for (const qreal factor : {1.5, 1.25, 2.0, 1.0}) {
        SetScale(factor);
        PumpEvents(50);
        ASSERT_DOUBLE_EQ(changed.frame->devicePixelRatioF(), factor);
        const QSize device(qRound(logical.width() * factor), qRound(logical.height() * factor));
        EXPECT_EQ(changed.frame->size(), logical) << factor;
        EXPECT_EQ(changed.NativeSize(), device) << factor;
        const QImage stored = changed.Stored();
        EXPECT_EQ(stored.size(), device) << factor;

        Shown fresh(fakes);
        EXPECT_EQ(fresh.NativeSize(), device) << factor;
        EXPECT_TRUE(Same(stored, fresh.Stored())) << "factor " << factor;
    }
}

// The headless screen is 1024 x 768 at 0, 0, the window 380 wide; it has no frame.
TEST_F(ScreenChangesTest, AWindowBeyondTheScreensIsMovedWhollyOntoThePrimaryOne) {
    Shown shown(fakes);
    const QSize size = shown.frame->frameGeometry().size();
    struct Case {
        QPoint at;
        CRect primary;
        bool placesWindows;
        QPoint expected;
    };
    const Case cases[] = {
        {{2300, 100}, {0, 0, 1024, 768}, true, {1024 - size.width(), 100}},
        {{900, 700}, {0, 0, 1024, 768}, true, {1024 - size.width(), 768 - size.height()}},
        {{-500, -300}, {0, 0, 1024, 768}, true, {0, 0}},
        {{100, 120}, {0, 0, 1024, 768}, true, {100, 120}},  // wholly on a screen: it stays
        {{2300, 100}, {200, 50, 500, 300}, true, {200, 50}},  // a primary smaller than the frame
        {{2300, 100}, {0, 0, 1024, 768}, false, {2300, 100}},  // the desktop places it
    };
    for (const Case& c : cases) {
        fakes.screen.primary = c.primary;
        fakes.screen.placesWindows = c.placesWindows;
        shown.frame->move(c.at);
        PumpEvents(20);
        emit Screen()->geometryChanged(Screen()->geometry());  // as a screen that shrank
        PumpEvents(20);
        EXPECT_EQ(shown.frame->frameGeometry().topLeft(), c.expected)
            << "from " << c.at.x() << "," << c.at.y();
    }
}

}  // namespace
