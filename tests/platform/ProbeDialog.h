/*
 * Provides a dialog that turns the messages and calls it gets into counters and text lines for a
 * test to compare. Messages go through the map to small handlers that append to events in order of
 * arrival, while overrides count OK, Cancel and window destruction. A test can hang its own code
 * on a tick through onTick.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ProbeTemplate.h"
#include "platform/Button.h"
#include "platform/DataExchange.h"
#include "platform/Dialog.h"

// A dialog on the probe's template with a map of its own that records what reaches it.
// ProbeResources is its first base: set before the dialog exists, restored only once the
// dialog and its window are gone.
class ProbeDialog : private ProbeResources, public CDialog {
public:
    ProbeDialog() : CDialog(IDP_DIALOG) {}

    const MessageMap* GetMessageMap() const override;
    // Each range check directly follows the exchange of its member, so a value read from a control
    // is checked before the next one is handled.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDP_START, m_start);
        DDX_Text(dx, IDP_HOURS, m_hours);
        DDV_MinMaxUInt(dx, m_hours, 0, 99);
        DDX_Text(dx, IDP_MINUTES, m_minutes);
        DDV_MinMaxUInt(dx, m_minutes, 0, 59);
        DDX_Text(dx, IDP_SECONDS, m_seconds);
        DDV_MinMaxUInt(dx, m_seconds, 0, 59);
        DDX_Check(dx, IDP_BOX, m_box);
    }
    BOOL DestroyWindow() override {
        ++destroyCalls;
        // Asked before the base call, which ends the window.
        if (HasWindow())
            ++destroysWithWindow;
        return CDialog::DestroyWindow();
    }
    // Does not pass on to CDialog, so OK leaves the dialog as it is; Cancel is counted and then
    // passed on.
    void OnOK() override { ++okCalls; }
    void OnCancel() override {
        ++cancelCalls;
        CDialog::OnCancel();
    }

    void OnHoursUpdate() { events.push_back("update hours " + Text(IDP_HOURS)); }
    void OnMinutesUpdate() { events.push_back("update minutes " + Text(IDP_MINUTES)); }
    void OnDown() { events.push_back("click down " + Radios()); }
    void OnUp() { events.push_back("click up " + Radios()); }
    void OnStart() { events.push_back("click start"); }
    void OnBox() { events.push_back("click box"); }
    void OnExitCommand() { events.push_back("command exit"); }
    void OnTimerCatchUp(UINT_PTR id, ULONGLONG lastTick) override {
        events.push_back("catch up " + std::to_string(id) + " at " + std::to_string(lastTick));
    }
    // Counts and records before calling onTick, so the callback finds its own tick in ticks: 1
    // during the first.
    void OnTick(UINT_PTR id) {
        ++ticks;
        events.push_back("tick " + std::to_string(id));
        if (onTick)
            onTick();
    }

    // The control must exist: the pointer is used unchecked.
    std::string Text(int id) const { return GetDlgItem(id)->GetWindowText().str(); }
    std::string Radios() const {
        auto check = [this](int id) {
            return std::to_string(static_cast<CButton*>(GetDlgItem(id))->GetCheck());
        };
        // Down first, then up: "10" means down is checked and up is not.
        return check(IDP_DOWN) + check(IDP_UP);
    }

    CButton m_start;
    UINT m_hours = 1;
    UINT m_minutes = 2;
    UINT m_seconds = 3;
    int m_box = 0;
    std::vector<std::string> events;
    int ticks = 0;
    int okCalls = 0;
    int cancelCalls = 0;
    int destroyCalls = 0;
    int destroysWithWindow = 0;
    std::function<void()> onTick;
};

inline const MessageMap* ProbeDialog::GetMessageMap() const {
    static const MsgMapEntry entries[] = {
        OnEnUpdate(IDP_HOURS, &ProbeDialog::OnHoursUpdate),
        OnEnUpdate(IDP_MINUTES, &ProbeDialog::OnMinutesUpdate),
        OnBnClicked(IDP_DOWN, &ProbeDialog::OnDown),
        OnBnClicked(IDP_UP, &ProbeDialog::OnUp),
        OnBnClicked(IDP_START, &ProbeDialog::OnStart),
        OnBnClicked(IDP_BOX, &ProbeDialog::OnBox),
        OnCommand(IDP_EXIT, &ProbeDialog::OnExitCommand),
        OnWmTimer(&ProbeDialog::OnTick),
    };
    // Chained to the CDialog map, for messages without an entry here.
    static const MessageMap map{&CDialog::kMessageMap, entries};
    return &map;
}
