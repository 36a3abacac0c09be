/*
 * Draws a rectangle through the device context into a memory bitmap and compares the bitmap's
 * image with the expected colour pixel by pixel. One helper does the drawing and the checking, and
 * the test calls it with different pen and brush colours.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/DC.h"
#include "platform/QtAccess.h"

namespace {

// A Rectangle on a black 8 x 6 bitmap, read back against the rule: the pen outlines the
// half-open rectangle, the brush fills it, the rest stays black.
void ExpectRectangle(COLORREF penColor, COLORREF brushColor) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 8, 6));
    dc.SelectObject(&bitmap);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, penColor);
    CBrush brush;
    brush.CreateSolidBrush(brushColor);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    const int left = 1, top = 1, right = 7, bottom = 5;
    ASSERT_TRUE(dc.Rectangle(left, top, right, bottom));

    const QImage& image = *ImageOf(bitmap);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            // Also true for some pixels outside, such as (1, 0), so inside is tested first below.
            const bool edge = x == left || x == right - 1 || y == top || y == bottom - 1;
            const COLORREF c = !inside ? RGB(0, 0, 0) : edge ? penColor : brushColor;
            // COLORREF has red in its low byte, QRgb has blue, so the channels are passed one by
            // one.
            EXPECT_EQ(image.pixel(x, y), qRgb(GetRValue(c), GetGValue(c), GetBValue(c)))
                << x << ", " << y;
        }
}

TEST(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    ExpectRectangle(RGB(200, 10, 10), RGB(10, 10, 200));
    ExpectRectangle(RGB(10, 10, 200), RGB(10, 10, 200));
    ExpectRectangle(RGB(0, 0, 0), RGB(0, 0, 0));
}

}  // namespace
