/*
 * Pens and brushes as plain values behind a common base. A flag says whether the wrapper holds an
 * object: creating sets it, deleting clears it, and only then can the wrapper be filled again. The
 * colour and width read as 0 until the first creation.
 */
#pragma once

#include <memory>

#include "Types.h"

class QImage;

// Base of pens, brushes and bitmaps: a wrapper that may hold one object.
class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject() = default;
    // Not copyable, so a created object has one wrapper.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    virtual BOOL DeleteObject() = 0;
    virtual bool IsEmpty() const = 0;
};

class CPen : public CGdiObject {
public:
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL DeleteObject() override;
    bool IsEmpty() const override { return !m_created; }
    COLORREF Color() const { return m_color; }
    int Width() const { return m_width; }

private:
    bool m_created = false;
    COLORREF m_color = 0;
    int m_width = 0;
};

class CBrush : public CGdiObject {
public:
    BOOL CreateSolidBrush(COLORREF color);
    BOOL DeleteObject() override;
    bool IsEmpty() const override { return !m_created; }
    COLORREF Color() const { return m_color; }

private:
    bool m_created = false;
    COLORREF m_color = 0;
};
