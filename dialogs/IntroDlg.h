#pragma once

#include "platform/Dialog.h"
#include "platform/String.h"
#include "res/resource.h"

// A read-only text that explains the program, and OK.
class CIntroDlg : public CDialog {
public:
    CIntroDlg() : CDialog(IDD_INTRO) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    static const char* const kText;

    CString m_strText;
};
