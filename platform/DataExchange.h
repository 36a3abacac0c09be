#pragma once

#include "String.h"
#include "Types.h"

class CWnd;

// One data exchange between a dialog's controls and its members. After the first failed
// step every later step does nothing, so the exchange stops there.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // Focuses the control last prepared, selects its text, and ends the exchange.
    void Fail();
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id);

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    bool m_bFailed = false;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minVal, UINT maxVal);
void DDX_Check(CDataExchange* dx, int id, int& value);

// The parse rule for unsigned numbers in edits: false when the text is not one.
bool ParseUnsignedText(const CString& text, UINT* value);
