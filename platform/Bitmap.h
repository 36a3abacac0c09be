#pragma once

#include "GdiObject.h"

class CDC;

// A bitmap in the surface's pixel format (32-bit RGB), so amber and black stay exact.
class CBitmap : public CGdiObject {
public:
    CBitmap();
    ~CBitmap() override;

    // From the program's embedded bitmap resources.
    BOOL LoadBitmap(UINT resourceId);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL DeleteObject() override;
    bool IsEmpty() const override { return !m_image; }

private:
    QImage* Image() const { return m_image.get(); }
    friend struct QtAccess;
    // Drawing reads the image straight, inlined: every LED glyph of a tick passes here.
    friend class CDC;

    std::unique_ptr<QImage> m_image;
};
