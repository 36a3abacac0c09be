/*
 * A progress bar control that adds no fields of its own: its state lives in the widget.
 */
#pragma once

#include "Wnd.h"

class CProgressCtrl : public CWnd {
public:
    void SetRange32(int lower, int upper);
    // Each returns the previous value.
    int SetPos(int pos);
    int GetPos() const;
    int SetStep(int step);
    int StepIt();

private:
    friend struct TestAccess;

    void GetRange(int& lower, int& upper) const;
};
