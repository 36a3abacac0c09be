#pragma once

#include "Wnd.h"

class CEdit : public CWnd {
public:
    // end -1: to the end of the text.
    void SetSel(int start, int end);
};
