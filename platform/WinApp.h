#pragma once

#include "CmdTarget.h"
#include "Icon.h"
#include "String.h"

class CWnd;

// The application object. Exactly one exists; the layer's main() runs it.
class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    void OnHelp();
    HICON LoadIcon(UINT id) const;
    // Controls already have their three-dimensional look here.
    void Enable3dControlsStatic() {}

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
};

CWinApp* AfxGetApp();
const char* AfxGetAppName();

// The application id: the desktop entry, the icons and the desktop's notifications use it.
constexpr const char* kApplicationId = "io.github.vantick.Vantick";

// The toolkit settings the program is drawn with; the tests use them too.
void AfxConfigureToolkit();

// The process's entry: checks for a display, sets up the toolkit and runs the application.
int AfxWinMain(int argc, char** argv);
