#pragma once

#include <memory>

#include "Bitmap.h"
#include "GdiObject.h"
#include "Types.h"

class CWnd;
class ClientArea;

// A device context: a memory context that draws into its selected bitmap, or, as
// CClientDC, the client area of a window.
class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    bool IsEmpty() const { return !m_valid; }

    // Each returns what was selected before; a memory context starts with its own
    // stock objects (a 1 x 1 bitmap, a black pen, a white brush).
    CBitmap* SelectObject(CBitmap* bitmap);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CBitmap* GetCurrentBitmap() const { return m_bitmap; }

    // Pen outline and brush inside: the pixels [left, right) x [top, bottom).
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop);

protected:
    void InitStockObjects(bool withBitmap);
    ClientArea* m_client = nullptr;  // set for a window's client context
    bool m_valid = false;

private:
    CBitmap m_stockBitmap;
    CPen m_stockPen;
    CBrush m_stockBrush;
    CBitmap* m_bitmap = nullptr;
    CPen* m_pen = nullptr;
    CBrush* m_brush = nullptr;
};

// The client area of a window, for the life of this object.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
};
