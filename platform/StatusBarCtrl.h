#pragma once

#include "String.h"
#include "Wnd.h"

// A status bar that places itself along the bottom of its parent's client area.
class CStatusBarCtrl : public CWnd {
public:
    ~CStatusBarCtrl() override;
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    // Right edges in client pixels; -1 would stretch a part to the edge.
    BOOL SetParts(int count, const int* rightEdges);
    BOOL SetText(const char* text, int part, int type);

private:
    friend struct TestAccess;

    int GetParts(int count, int* rightEdges) const;
    CString GetText(int part) const;
};
