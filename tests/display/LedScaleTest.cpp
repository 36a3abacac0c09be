/*
 * Checks how the two readouts look in the window at the display scale the process was started
 * with. Each drawing test composes known digits into the dialog, grabs the window in device pixels
 * and compares the result with positions or images derived from the LED rules. Logical client
 * coordinates are turned into device pixels by adding the client area's offset in the frame and
 * then multiplying by the scale. One test leaves the readouts alone and checks that layout and
 * font fitting stay the same in logical pixels.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <QWindow>
#include <array>
#include <cmath>
#include <vector>

#include "app/TimerDlg.h"
#include "platform/DialogTemplate.h"
#include "platform/FontFit.h"
#include "platform/QtAccess.h"
#include "platform/widgets/DialogFrame.h"
#include "tests/support/Fakes.h"
#include "tests/support/ImageAssert.h"
#include "tests/support/LedRules.h"
#include "tests/support/TestAccess.h"

// The readouts as the window shows them, in device pixels. tests/CMakeLists.txt runs these once
// per display scale (QT_SCALE_FACTOR).

namespace {

constexpr QPoint kClockAt{20, 30};
constexpr QPoint kTimerAt{20, 100};
constexpr QSize kReadout{138, 41};

using led::AmberBlobs;
using led::Blob;

struct Readouts {
    int clock[6];
    bool clockColons;
    int timer[6];
};

// Points into the Readouts it was made from, so that object has to outlive it.
struct Placed {
    QPoint at;
    const int (*digits)[6];
    bool colons;
};
std::array<Placed, 2> Placements(const Readouts& r) {
    return {{{kClockAt, &r.clock, r.clockColons}, {kTimerAt, &r.timer, true}}};
}

const Readouts kCases[] = {
    {{8, 8, 8, 8, 8, 8}, true, {8, 8, 8, 8, 8, 8}},
    {{0, 1, 2, 3, 4, 5}, false, {6, 7, 8, 9, 0, 1}},
    {{2, 3, 5, 9, 5, 9}, true, {4, 5, 6, 7, 1, 0}},
};

class LedScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakes.clock.SetUtc(2026, 12, 17, 10, 20, 30, 0);
        ASSERT_TRUE(dlg.Create(IDD_TIMER_DIALOG));
        dlg.KillTimer(CTimerDlg::kTickTimer);  // the test draws
        frame = qobject_cast<DialogFrame*>(WidgetOf(dlg));
        ASSERT_NE(frame, nullptr);
        scale = frame->devicePixelRatioF();
    }
    void Show(const Readouts& r) {
        // ComposeReadout is told whether to blank the colons, hence the negation; the timer's
        // colons stay lit.
        ComposeReadout(dlg, r.clock, !r.clockColons, kClockAt.x(), kClockAt.y());
        ComposeReadout(dlg, r.timer, false, kTimerAt.x(), kTimerAt.y());
    }
    // The window painted whole, in device pixels.
    QImage WindowPixels() const {
        PumpEvents(20);
        return frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // What the window's backing store holds once the repaints are done. The headless
    // platform hands out only its top-left part, as large in device pixels as the window is
    // in logical ones.
    QImage StoredPixels() const {
        PumpEvents(20);
        return frame->windowHandle()
            ->screen()
            ->grabWindow(frame->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Where a point of the client area lies in the window, in device pixels.
    QPointF Device(QPointF at) const {
        // The offset is added before scaling because mapTo works in logical pixels; it includes
        // the menu bar above the client area.
        return (at + QPointF(frame->Client()->mapTo(frame, QPoint()))) * scale;
    }
    // Rounds outwards so that no partly covered pixel is lost: at 1.25 the columns run from 25 to
    // 197.5, which becomes a width of 173.
    QRect DeviceRect(QPoint at) const {
        return QRectF(Device(at), QSizeF(kReadout) * scale).toAlignedRect();
    }

    FakeServices fakes;
    CTimerDlg dlg;
    DialogFrame* frame = nullptr;
    double scale = 1;
};

TEST_F(LedScaleTest, EveryLitDotHasOneShapeTheDotsSizeAndItsPlace) {
    for (const Readouts& r : kCases) {
        Show(r);
        const QImage shown = WindowPixels();
        std::vector<QPointF> expected;
        for (const auto& [at, digits, colons] : Placements(r))
            for (const auto& [x, y] : led::ReadoutDots(*digits, colons))
                expected.push_back(Device(at + QPointF(x - 1, y)));  // the dot's top-left
        std::vector<Blob> blobs = AmberBlobs(shown, DeviceRect(kClockAt));
        for (Blob& b : AmberBlobs(shown, DeviceRect(kTimerAt))) blobs.push_back(std::move(b));

        // One blob per lit dot: the all-eights case needs 2 x (6 x 20 + 2 x 2) = 248. As some dots
        // are always expected, passing this also makes front() valid.
        ASSERT_EQ(blobs.size(), expected.size());
        const Blob& first = blobs.front();
        // Allows one device pixel for rounding. At 1.5 the ideal width is 4.5, so 4 and 5 pass;
        // the loop below still demands that all dots agree on one shape.
        EXPECT_LE(std::abs(first.box.width() - 3 * scale), 1) << first.box.width();
        EXPECT_LE(std::abs(first.box.height() - 2 * scale), 1) << first.box.height();
        for (const Blob& b : blobs) {
            ASSERT_EQ(b.shape, first.shape)
                << "dot at " << b.box.x() << "," << b.box.y() << " is " << b.box.width() << " x "
                << b.box.height() << ", the first one " << first.box.width() << " x "
                << first.box.height();
        }
        for (const QPointF& e : expected) {
            const bool found = std::any_of(blobs.begin(), blobs.end(), [&](const Blob& b) {
                return std::abs(b.box.x() - e.x()) <= 1 && std::abs(b.box.y() - e.y()) <= 1;
            });
            EXPECT_TRUE(found) << "no dot near " << e.x() << "," << e.y();
        }
    }
}

// The template's rectangles are logical pixels at every factor: the client area keeps its size
// below the menu bar, and the font fitted to them still fits.
TEST_F(LedScaleTest, TheClientAreaAndTheFittedFontKeepTheirLogicalSizes) {
    const QMenuBar* bar = TestAccess::MenuBar(*frame);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame->Client()->geometry(), QRect(0, bar->height(), 380, 250));
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 380, bar->sizeHint().height()));
    EXPECT_EQ(frame->size(), QSize(380, bar->height() + 250));
    const DialogTemplate* t = FindDialogTemplate(IDD_TIMER_DIALOG);
    ASSERT_NE(t, nullptr);
    QFont font = frame->Client()->font();
    EXPECT_TRUE(MeasureFontFit(*t, font, frame->style()).fits) << font.pixelSize() << " px";
    // Together with the check above, this says the font is the largest that fits, up to 11 pixels.
    // At 11 no larger size is tried. The font is a local copy, so the window keeps its own.
    if (font.pixelSize() < 11) {
        font.setPixelSize(font.pixelSize() + 1);
        EXPECT_FALSE(MeasureFontFit(*t, font, frame->style()).fits) << "a larger size fits";
    }
}

TEST_F(LedScaleTest, WholeFactorsEnlargeEveryPixelExactly) {
    // With a fraction such as 1.5, logical pixels cannot all become equal blocks, so an exact
    // enlargement is not expected.
    if (scale != std::round(scale))
        GTEST_SKIP() << "a fractional scale: " << scale;
    const int factor = int(scale);
    for (const Readouts& r : kCases) {
        Show(r);
        const QImage shown = WindowPixels();
        for (const auto& [at, digits, colons] : Placements(r)) {
            // FastTransformation repeats pixels without blending, so at factor 2 each one becomes
            // a 2 x 2 block in a 276 x 82 image.
            const QImage expected =
                led::Readout(*digits, colons)
                    .scaled(kReadout * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            EXPECT_TRUE(Same(shown.copy(DeviceRect(at)), expected)) << "scale " << factor;
        }
    }
}

TEST_F(LedScaleTest, RepaintingTheChangedPixelsLeavesWhatAWholePaintShows) {
    for (const Readouts& r : kCases) {
        Show(r);
        // Taken before the whole paint, so it holds what the repaints after Show left behind. From
        // the second case on, these go over the previous case's digits.
        const QImage stored = StoredPixels();
        ASSERT_FALSE(stored.isNull());
        // The whole paint is cropped to the stored part, which is smaller than the window when the
        // scale is above 1.
        EXPECT_TRUE(Same(stored, WindowPixels().copy(stored.rect())));
    }
}

}  // namespace
