/*
 * Pens and brushes are created and deleted by setting and clearing the wrapper's own fields, with
 * no system resource behind them.
 */
#include "GdiObject.h"

#include <utility>

BOOL CPen::CreatePen(int, int width, COLORREF color) {
    if (m_created)
        return FALSE;
    m_created = true;
    m_width = width;
    m_color = color;
    return TRUE;
}

BOOL CPen::DeleteObject() {
    // A second call in a row returns FALSE; colour and width keep their old values.
    return std::exchange(m_created, false) ? TRUE : FALSE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    if (m_created)
        return FALSE;
    m_created = true;
    m_color = color;
    return TRUE;
}

BOOL CBrush::DeleteObject() {
    return std::exchange(m_created, false) ? TRUE : FALSE;
}
