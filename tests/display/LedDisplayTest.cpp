/*
 * Drives the timer dialog against a fake clock and compares its drawing surface, pixel by pixel,
 * with readouts built from the LED layout rules. Tests either compose chosen digits directly or
 * call the tick handler by hand, then copy the 138 x 41 area of the clock or the timer from the
 * client surface. Others look at the drawing contexts after a tick, at the paint events the window
 * receives, and at what is left after the resources are released.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "app/TimerDlg.h"
#include "platform/QtAccess.h"
#include "platform/widgets/DialogFrame.h"
#include "tests/support/Fakes.h"
#include "tests/support/ImageAssert.h"
#include "tests/support/LedRules.h"

namespace {

constexpr QPoint kClockAt{20, 30};
constexpr QPoint kTimerAt{20, 100};

class LedDisplayTest : public ::testing::Test {
protected:
    // The dialog's own tick timer is stopped right after creation; otherwise a tick during event
    // pumping could redraw a readout between a test's steps.
    void SetUp() override {
        fakes.clock.SetUtc(2026, 12, 17, 10, 20, 30, 0);
        ASSERT_TRUE(dlg.Create(IDD_TIMER_DIALOG));
        dlg.KillTimer(CTimerDlg::kTickTimer);  // the test ticks
    }
    QImage Shown(QPoint at) const { return ClientSurface(dlg).copy(QRect(at, QSize(138, 41))); }
    void Compose(const int (&digits)[6], bool blank, QPoint at) {
        ComposeReadout(dlg, digits, blank, at.x(), at.y());
    }
    static int LitPixels(const QImage& image, int x, int width) {
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int col = x; col < x + width; ++col) lit += image.pixel(col, y) == led::kAmber;
        return lit;
    }

    // Members are destroyed in reverse order, so the fakes are in place before the dialog is
    // constructed and outlive it.
    FakeServices fakes;
    CTimerDlg dlg;
};

TEST_F(LedDisplayTest, EightEightsLightTwentyDotsPerDigitAndTwoPerColon) {
    const int eights[6] = {8, 8, 8, 8, 8, 8};
    Compose(eights, false, kTimerAt);
    const QImage shown = Shown(kTimerAt);
    EXPECT_TRUE(Same(shown, led::Readout(eights, true)));
    // Eight cells make up HH:MM:SS, with the colons in cells 2 and 5. At four pixels a dot, an 8
    // has 20 x 4 = 80 lit pixels and a colon 2 x 4 = 8.
    for (int cell = 0; cell < 8; ++cell) {
        const bool colon = cell == 2 || cell == 5;
        EXPECT_EQ(LitPixels(shown, led::kCellX[cell], colon ? 5 : 18), colon ? 8 : 80) << cell;
    }
    for (int y = 0; y < 41; ++y) {
        for (int x = 0; x < 138; ++x) {
            if (x < 10 || x > 127 || y < 10 || y > 31) {
                ASSERT_EQ(shown.pixel(x, y), led::kBlack) << x << "," << y;
            }
        }
    }
}

// The flags have opposite senses: Compose takes true for dark colons, led::Readout takes true for
// lit ones.
TEST_F(LedDisplayTest, BlankColonsDarkensOnlyTheColonCells) {
    const int eights[6] = {8, 8, 8, 8, 8, 8};
    Compose(eights, true, kClockAt);
    EXPECT_TRUE(Same(Shown(kClockAt), led::Readout(eights, false)));
}

TEST_F(LedDisplayTest, EachDigitValueShowsItsOwnGlyph) {
    const int cases[2][6] = {{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 2, 2}};
    for (const auto& digits : cases) {
        Compose(digits, false, kTimerAt);
        EXPECT_TRUE(Same(Shown(kTimerAt), led::Readout(digits, true)));
    }
}

// The clock shows 10:58:30 with dark colons and the timer all zeros with lit ones, so a 5, 8 or 3
// carried over from the clock would spoil the comparison.
TEST_F(LedDisplayTest, TheTimerReadoutKeepsNoneOfTheClocksPixels) {
    fakes.clock.SetUtc(2026, 12, 17, 10, 58, 30, 0);  // its 0s are the timer's glyph too
    dlg.OnTimer(CTimerDlg::kTickTimer);
    const int clock[6] = {1, 0, 5, 8, 3, 0};
    const int zero[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(Same(Shown(kClockAt), led::Readout(clock, false)));
    EXPECT_TRUE(Same(Shown(kTimerAt), led::Readout(zero, true)));
}

TEST_F(LedDisplayTest, DrawsLeaveTheSurfaceAndSourceContextsAsTheyWere) {
    dlg.OnTimer(CTimerDlg::kTickTimer);
    EXPECT_EQ(dlg.m_dcDisplay.GetCurrentBitmap(), &dlg.m_bmpDisplay);
    EXPECT_EQ(dlg.m_dcDigits.GetCurrentBitmap(), dlg.m_pOldBmpDigits);
    // Without this, the comparison above would also pass if both pointers were null.
    EXPECT_NE(dlg.m_pOldBmpDigits, nullptr);
}

TEST_F(LedDisplayTest, TheWindowRepaintsAReadoutOnlyWhenItsPixelsChange) {
    auto* client = qobject_cast<DialogFrame*>(WidgetOf(dlg))->Client();
    const QRect timer(kTimerAt, QSize(138, 41));
    PaintRecorder paints(client);
    dlg.OnTimer(CTimerDlg::kTickTimer);
    PumpEvents(20);
    // Proves that the recorder sees timer paints at all, so the unchanged count further down means
    // something.
    ASSERT_GT(paints.CountTouching(timer), 0);
    const int before = paints.CountTouching(timer);
    fakes.clock.Advance(std::chrono::milliseconds(50));
    dlg.OnTimer(CTimerDlg::kTickTimer);  // the timer shows the same value
    PumpEvents(20);
    EXPECT_EQ(paints.CountTouching(timer), before);
    // Shown as tenths of a second: 1234.5 s is 20 min 34.50 s, hence the digits 2 0 3 4 5 0.
    dlg.m_nTimerValue = 12345;
    dlg.OnTimer(CTimerDlg::kTickTimer);
    PumpEvents(20);
    EXPECT_GT(paints.CountTouching(timer), before);
    const int shown[6] = {2, 0, 3, 4, 5, 0};
    EXPECT_TRUE(Same(Shown(kTimerAt), led::Readout(shown, true)));
}

TEST_F(LedDisplayTest, AfterReleaseNothingIsLeftToDrawWith) {
    dlg.ReleaseResources();
    EXPECT_TRUE(dlg.m_dcDisplay.IsEmpty());
    EXPECT_TRUE(dlg.m_dcDigits.IsEmpty());
    EXPECT_TRUE(dlg.m_bmpDisplay.IsEmpty());
    EXPECT_TRUE(dlg.m_bmpColon.IsEmpty());
    for (const CBitmap& digit : dlg.m_bmpDigits) EXPECT_TRUE(digit.IsEmpty());
    EXPECT_TRUE(dlg.m_brushBlack.IsEmpty());
    EXPECT_TRUE(dlg.m_penBlack.IsEmpty());
}

}  // namespace
