#pragma once

#include <map>
#include <memory>

#include "CmdTarget.h"
#include "Icon.h"
#include "String.h"
#include "Types.h"

class QWidget;
class CDataExchange;
class TickSource;

// A window of the layer: the top-level of a dialog or one of its controls.
class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    bool HasWindow() const { return GetWidget() != nullptr; }
    void Detach();

    void SetWindowText(const char* text);
    CString GetWindowText() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    void SetFocus();
    // What a screen reader calls a control whose caption does not say it.
    void SetAccessibleName(const char* name);
    virtual CWnd* GetDlgItem(int) const { return nullptr; }

    // Screen coordinates of the outer frame; client coordinates of the client area.
    void GetWindowRect(CRect* rect) const;
    void GetClientRect(CRect* rect) const;
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    HICON SetIcon(HICON icon, BOOL bigIcon);

    // Asks the desktop for attention (the window's urgency hint) until the window is
    // activated; nothing when it is active. Only FLASHW_TIMERNOFG is kept apart. The message
    // box the window opens next, if it is still not active then, is also shown as a desktop
    // notification until the box is closed.
    BOOL FlashWindowEx(DWORD flags, UINT count, UINT timeoutMs);

    // Modal; the owner is disabled while the box is open and ticks go on.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // The tick arrives as OnTimer through the message map. At most one is pending.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* callback);
    BOOL KillTimer(UINT_PTR id);
    // Skips the timer's ticks before the first one at which the wall clock has reached its
    // next whole second. Input, a command, a message box or modal dialog and a change of the
    // wall clock end the sleep at the next tick. FALSE while a box or dialog is open.
    BOOL SleepTimerUntilNextSecond(UINT_PTR id);
    // The same, and also wakes on the first tick at which GetTickCount64 has reached
    // `tickCount`.
    BOOL SleepTimerUntil(UINT_PTR id, ULONGLONG tickCount);
    // A sleeping timer woke: `lastTick` is the GetTickCount64 time of the last tick it
    // skipped (or of the last it delivered). Called before whatever woke it is handled, and
    // before the tick it woke for.
    virtual void OnTimerCatchUp(UINT_PTR /*id*/, ULONGLONG /*lastTick*/) {}

    virtual BOOL DestroyWindow();
    virtual BOOL PreTranslateMessage(MSG* msg);

    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);
    bool IsExchangingData() const { return m_updateDataDepth > 0; }

    // The layer delivers a posted tick here.
    void DeliverTimer(UINT_PTR id);

protected:
    // The default handling of the message being dispatched.
    void Default();
    // What "default handling" of a paint means for this window.
    virtual void DefaultPaint() {}
    // Called once the window is gone.
    virtual void OnWindowDestroyed() {}

private:
    // Null once the window is gone.
    QWidget* GetWidget() const;
    void Attach(QWidget* widget);

    struct Link;
    std::unique_ptr<Link> m_link;
    std::map<UINT_PTR, std::unique_ptr<TickSource>> m_timers;
    int m_updateDataDepth = 0;
    UINT m_currentMessage = 0;

    friend class CDialog;
    friend struct QtAccess;
};
