#pragma once

#include "platform/Dialog.h"
#include "res/resource.h"

// The picture, the name and version, and OK.
class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
};
