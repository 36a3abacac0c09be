#pragma once

#include "Wnd.h"

// An up-down control that writes its position into its buddy edit.
class CSpinButtonCtrl : public CWnd {
public:
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    // Returns the previous position.
    int SetPos(int pos);
    int GetPos() const;
};
