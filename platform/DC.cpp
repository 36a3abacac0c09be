/*
 * Draws by writing pixels into the QImage of the selected bitmap, or by handing a blit to a
 * window's ClientArea when m_client is set. InitStockObjects makes a context usable and DeleteDC
 * ends that; in between, m_valid lets the drawing calls through. Selected objects are borrowed
 * pointers, so they must outlive their selection.
 */
#include "DC.h"

#include <QImage>
#include <algorithm>
#include <utility>

#include "PixelCopy.h"
#include "QtAccess.h"
#include "widgets/DialogFrame.h"

namespace {

// Goes channel by channel, so the byte order of COLORREF does not matter; qRgb adds full alpha,
// making RGB(255, 0, 0) 0xFFFF0000.
QRgb ToRgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

void FillRect(QImage& image, int left, int top, int right, int bottom, QRgb color) {
    // The loop below writes through raw pointers, so the rectangle is cut to the image first:
    // columns -5 to 10 become 0 to 10, and an inverted or outside one is dropped.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image.width());
    bottom = std::min(bottom, image.height());
    if (left >= right || top >= bottom)
        return;
    // The whole surface, as every readout's fill: Qt's vectorised fill.
    if (left == 0 && top == 0 && right == image.width() && bottom == image.height()) {
        image.fill(color);
        return;
    }
    // bits() detaches shared image data, so it is called once before the rows are addressed. The
    // cast to QRgb needs a format of 32 bits per pixel.
    uchar* bits = image.bits();
    const qsizetype line = image.bytesPerLine();
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * line);
        std::fill(row + left, row + right, color);
    }
}

}  // namespace

CDC::CDC() = default;
CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC*) {
    if (m_valid)
        return FALSE;
    InitStockObjects(true);
    return TRUE;
}

// Creates only the stock objects that are still empty, so a context reopened after DeleteDC reuses
// its old ones.
void CDC::InitStockObjects(bool withBitmap) {
    if (withBitmap && m_stockBitmap.IsEmpty())
        m_stockBitmap.CreateCompatibleBitmap(nullptr, 1, 1);
    if (m_stockPen.IsEmpty())
        m_stockPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    if (m_stockBrush.IsEmpty())
        m_stockBrush.CreateSolidBrush(RGB(255, 255, 255));
    m_bitmap = withBitmap ? &m_stockBitmap : nullptr;
    m_pen = &m_stockPen;
    m_brush = &m_stockBrush;
    m_valid = true;
}

BOOL CDC::DeleteDC() {
    if (!m_valid)
        return FALSE;
    m_valid = false;
    m_bitmap = nullptr;
    m_pen = nullptr;
    m_brush = nullptr;
    m_client = nullptr;
    return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    // A refused selection returns null and leaves the current bitmap in place.
    if (!m_valid || m_client || !bitmap || bitmap->IsEmpty())
        return nullptr;
    return std::exchange(m_bitmap, bitmap);
}

CPen* CDC::SelectObject(CPen* pen) {
    if (!m_valid || !pen || pen->IsEmpty())
        return nullptr;
    return std::exchange(m_pen, pen);
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!m_valid || !brush || brush->IsEmpty())
        return nullptr;
    return std::exchange(m_brush, brush);
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    if (!m_valid || m_client || !m_bitmap || m_bitmap->IsEmpty())
        return FALSE;
    QImage& image = *m_bitmap->Image();
    const bool filled = m_brush && !m_brush->IsEmpty();
    if (filled)
        FillRect(image, left, top, right, bottom, ToRgb(m_brush->Color()));
    // An outline in the fill's own colour changes no pixel: every readout's black frame.
    if (m_pen && !m_pen->IsEmpty() && m_pen->Width() > 0 &&
        !(filled && m_pen->Color() == m_brush->Color())) {
        const QRgb pen = ToRgb(m_pen->Color());
        // Drawn after the fill so that it lies on top. The far edges are exclusive, hence the - 1:
        // Rectangle(0, 0, 10, 5) outlines rows 0 and 4 and columns 0 and 9.
        FillRect(image, left, top, right, top + 1, pen);
        FillRect(image, left, bottom - 1, right, bottom, pen);
        FillRect(image, left, top, left + 1, bottom, pen);
        FillRect(image, right - 1, top, right, bottom, pen);
    }
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop) {
    if (!m_valid || rop != SRCCOPY || !source || !source->m_valid || !source->m_bitmap ||
        source->m_bitmap->IsEmpty())
        return FALSE;
    const QImage& src = *source->m_bitmap->Image();
    if (m_client) {
        m_client->Blit(x, y, src, sx, sy, width, height);
        return TRUE;
    }
    if (!m_bitmap || m_bitmap->IsEmpty())
        return FALSE;
    QImage& dst = *m_bitmap->Image();
    const PixelCopy copy = PixelCopy::Clip(dst, x, y, width, height, src, sx, sy);
    // A copy clipped away entirely still counts as success.
    if (!copy.IsEmpty())
        copy.Run(dst, src);
    return TRUE;
}

CClientDC::CClientDC(CWnd* window) {
    // Any window but a DialogFrame leaves the context invalid, and its drawing calls then return
    // FALSE.
    auto* frame = window ? qobject_cast<DialogFrame*>(WidgetOf(window)) : nullptr;
    if (!frame)
        return;
    InitStockObjects(false);  // no allocation: a draw opens one of these on every tick
    m_client = frame->Client();
}
