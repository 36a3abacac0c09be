#pragma once

#include <map>
#include <memory>

#include "Wnd.h"

class QEventLoop;
class QWidget;
struct DialogTemplate;

// A dialog built from a template: modal through DoModal, or modeless through Create.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs a nested event loop until the dialog ends, then destroys its window.
    virtual int DoModal();
    // Modeless: creates the window and initialises it, then returns.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    BOOL PreTranslateMessage(MSG* msg) override;
    CWnd* GetDlgItem(int id) const override;

    const MessageMap* GetMessageMap() const override { return &kMessageMap; }
    static const MessageMap kMessageMap;

protected:
    void DefaultPaint() override { m_paintDefault = true; }
    void OnWindowDestroyed() override;

private:
    void HandleCommand(UINT id, UINT code, bool fromControl);
    void HandleClose();
    bool HandlePaint();
    bool CreateFromTemplate();
    friend struct QtAccess;
    // Only the tests ask whether a modal loop runs.
    friend struct TestAccess;

    UINT m_templateId;
    CWnd* m_pParentWnd;
    const DialogTemplate* m_template = nullptr;
    std::unique_ptr<QWidget> m_frame;
    std::map<int, std::unique_ptr<CWnd>> m_items;
    QEventLoop* m_loop = nullptr;
    bool m_ended = false;
    int m_result = -1;
    bool m_paintDefault = false;
};

// Ends the modal loop of every dialog but the main window's.
void AfxEndModalDialogs(int result);
