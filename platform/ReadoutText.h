#pragma once

#include <memory>

#include "Types.h"

class CWnd;

// What a screen reader reads for an area a window draws itself: one line of text, named by
// the group box around the area. The program hands it the text where it chooses the digits.
class CReadoutText {
public:
    CReadoutText();
    ~CReadoutText();
    CReadoutText(const CReadoutText&) = delete;
    CReadoutText& operator=(const CReadoutText&) = delete;

    // `area` in the parent's client coordinates; FALSE without a window or when created.
    BOOL Create(CWnd* parent, const CRect& area);
    // ASCII, up to 31 characters. While no assistive technology listens it costs a compare
    // and a copy: no allocation, no event. While `running`, a change of the last field alone
    // (the seconds of "12:34:56", the tenths of "00:12:34.5") is told to a reader with the
    // next change before it or the first text set not running; a reader reads `text`.
    void SetText(const char* text, bool running);

private:
    struct Link;
    std::unique_ptr<Link> m_link;
};
