/*
 * Composes an LED-style readout off screen and copies it to the window in one go. Glyphs pass from
 * bitmap resources through m_dcDigits, the source context, into m_dcDisplay, whose bitmap holds
 * the whole surface, and BlitDisplay carries that to the client area. CreateDisplayObjects has to
 * run before any drawing, and ReleaseDisplayObjects ends the use of these objects.
 */
#include "app/TimerDlg.h"

// The LED surface: eight cells in one row, 10 pixels from the top.
namespace {
constexpr int kSurfaceWidth = 138;
constexpr int kSurfaceHeight = 41;
constexpr int kCellTop = 10;
constexpr int kDigitWidth = 18;
constexpr int kColonWidth = 5;
constexpr int kGlyphHeight = 22;
// Two digits precede each colon: 10 + 2 * 18 = 46, then 46 + 5 + 2 * 18 = 87.
constexpr int kColonCell0 = 46;
constexpr int kColonCell1 = 87;

// Element n shows digit n.
constexpr UINT kDigitResources[10] = {IDB_LED_0, IDB_LED_1, IDB_LED_2, IDB_LED_3, IDB_LED_4,
                                      IDB_LED_5, IDB_LED_6, IDB_LED_7, IDB_LED_8, IDB_LED_9};
}  // namespace

void CTimerDlg::CreateDisplayObjects(CClientDC& dc) {
    m_dcDisplay.CreateCompatibleDC(&dc);
    m_dcDigits.CreateCompatibleDC(&dc);
    m_bmpDisplay.CreateCompatibleBitmap(&dc, kSurfaceWidth, kSurfaceHeight);
    m_dcDisplay.SelectObject(&m_bmpDisplay);
    m_brushBlack.CreateSolidBrush(RGB(0, 0, 0));
    m_penBlack.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m_bmpColon.LoadBitmap(IDB_LED_COLON);
    for (int n = 0; n < 10; ++n) m_bmpDigits[n].LoadBitmap(kDigitResources[n]);
    // Selecting the colon hands back the context's own stock bitmap, which RestoreDigitsBitmap
    // later reselects after each copy.
    m_pOldBmpDigits = m_dcDigits.SelectObject(&m_bmpColon);
}

// Either pointer may be null when the caller has no need to put the old pen or brush back.
void CTimerDlg::FillDisplay(CPen** oldPen, CBrush** oldBrush) {
    CPen* pen = m_dcDisplay.SelectObject(&m_penBlack);
    CBrush* brush = m_dcDisplay.SelectObject(&m_brushBlack);
    if (oldPen)
        *oldPen = pen;
    if (oldBrush)
        *oldBrush = brush;
    m_dcDisplay.Rectangle(0, 0, kSurfaceWidth, kSurfaceHeight);
}

void CTimerDlg::DrawGlyph(int digit, int cellX) {
    // An unknown digit selects nothing and copies what the source context holds.
    if (digit >= 0 && digit <= 9)
        m_dcDigits.SelectObject(&m_bmpDigits[digit]);
    // SRCCOPY overwrites the whole cell, so the previous digit needs no erasing.
    m_dcDisplay.BitBlt(cellX, kCellTop, kDigitWidth, kGlyphHeight, &m_dcDigits, 0, 0, SRCCOPY);
    RestoreDigitsBitmap();
}

void CTimerDlg::DrawColon(int cellX) {
    m_dcDigits.SelectObject(&m_bmpColon);
    m_dcDisplay.BitBlt(cellX, kCellTop, kColonWidth, kGlyphHeight, &m_dcDigits, 0, 0, SRCCOPY);
    RestoreDigitsBitmap();
}

void CTimerDlg::RestoreDigitsBitmap() {
    m_dcDigits.SelectObject(m_pOldBmpDigits);
}

void CTimerDlg::BlankColons() {
    // Selected anew because the context may hold another pen or brush by now.
    m_dcDisplay.SelectObject(&m_penBlack);
    m_dcDisplay.SelectObject(&m_brushBlack);
    // Right and bottom are exclusive: columns 46 to 50 are blanked, and the digit starting at 51
    // stays intact.
    m_dcDisplay.Rectangle(kColonCell0, kCellTop, kColonCell0 + kColonWidth,
                          kCellTop + kGlyphHeight);
    m_dcDisplay.Rectangle(kColonCell1, kCellTop, kColonCell1 + kColonWidth,
                          kCellTop + kGlyphHeight);
}

void CTimerDlg::BlitDisplay(CClientDC& dc, int x, int y) {
    dc.BitBlt(x, y, kSurfaceWidth, kSurfaceHeight, &m_dcDisplay, 0, 0, SRCCOPY);
}

void CTimerDlg::DrawReadout(const int (&digits)[6]) {
    DrawGlyph(digits[0], 10);
    DrawGlyph(digits[1], 28);
    DrawColon(kColonCell0);
    DrawGlyph(digits[2], 51);
    DrawGlyph(digits[3], 69);
    DrawColon(kColonCell1);
    DrawGlyph(digits[4], 92);
    DrawGlyph(digits[5], 110);
}

CRect CTimerDlg::DisplayArea(int x, int y) {
    return CRect{x, y, x + kSurfaceWidth, y + kSurfaceHeight};
}

void CTimerDlg::SetReadoutText(CReadoutText& readout, const int (&digits)[6], bool tenthsShown,
                                bool running) {
    // Holds for 0 to 9 only; 10 would already give ':'.
    const auto c = [&digits](int i) { return char('0' + digits[i]); };
    if (tenthsShown) {
        // Digits 0, 5, 3, 0, 7, 0 read "00:05:30.7"; the sixth is left out.
        const char text[] = {'0', '0', ':', c(0), c(1), ':', c(2), c(3), '.', c(4), '\0'};
        readout.SetText(text, running);
    } else {
        const char text[] = {c(0), c(1), ':', c(2), c(3), ':', c(4), c(5), '\0'};
        readout.SetText(text, running);
    }
}

void CTimerDlg::ReleaseDisplayObjects() {
    m_brushBlack.DeleteObject();
    m_penBlack.DeleteObject();
    m_bmpColon.DeleteObject();
    for (CBitmap& digit : m_bmpDigits) digit.DeleteObject();
    m_dcDisplay.DeleteDC();
    m_dcDigits.DeleteDC();
    // Stays selected in m_dcDisplay from creation on, so it is deleted after that context.
    m_bmpDisplay.DeleteObject();
}
