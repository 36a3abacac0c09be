#pragma once

#include "Wnd.h"

// Push buttons, push-like radio buttons and check boxes.
class CButton : public CWnd {
public:
    // 0 unchecked, 1 checked, 2 indeterminate.
    int GetCheck() const;
    // Sets the state without a click notification.
    void SetCheck(int state);
};
