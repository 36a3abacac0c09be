#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/DataExchange.h"
#include "platform/Dialog.h"
#include "res/resource.h"

// A dialog on the main template with a map of its own that records what reaches it.
class ProbeDialog : public CDialog {
public:
    ProbeDialog() : CDialog(IDD_TIMER_DIALOG) {}

    const MessageMap* GetMessageMap() const override;
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_START, m_start);
        DDX_Text(dx, IDC_HOURS, m_hours);
        DDV_MinMaxUInt(dx, m_hours, 0, 99);
        DDX_Text(dx, IDC_MINUTES, m_minutes);
        DDV_MinMaxUInt(dx, m_minutes, 0, 59);
        DDX_Text(dx, IDC_SECONDS, m_seconds);
        DDV_MinMaxUInt(dx, m_seconds, 0, 59);
        DDX_Check(dx, IDC_HOUR, m_hour);
    }
    BOOL DestroyWindow() override {
        ++destroyCalls;
        if (HasWindow())
            ++destroysWithWindow;
        return CDialog::DestroyWindow();
    }
    void OnOK() override { ++okCalls; }
    void OnCancel() override {
        ++cancelCalls;
        CDialog::OnCancel();
    }

    void OnHoursUpdate() { events.push_back("update 1000 " + Text(IDC_HOURS)); }
    void OnMinutesUpdate() { events.push_back("update 1003 " + Text(IDC_MINUTES)); }
    void OnCountDown() { events.push_back("click 1007 " + Radios()); }
    void OnCountUp() { events.push_back("click 1008 " + Radios()); }
    void OnStart() { events.push_back("click 1002"); }
    void OnHourBox() { events.push_back("click 1011"); }
    void OnExitCommand() { events.push_back("command exit"); }
    void OnTick(UINT_PTR id) {
        ++ticks;
        events.push_back("tick " + std::to_string(id));
        if (onTick)
            onTick();
    }

    std::string Text(int id) const { return GetDlgItem(id)->GetWindowText().str(); }
    std::string Radios() const {
        auto check = [this](int id) {
            return std::to_string(static_cast<CButton*>(GetDlgItem(id))->GetCheck());
        };
        return check(IDC_COUNT_DOWN) + check(IDC_COUNT_UP);
    }

    CButton m_start;
    UINT m_hours = 1;
    UINT m_minutes = 2;
    UINT m_seconds = 3;
    int m_hour = 0;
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
        OnEnUpdate(IDC_HOURS, &ProbeDialog::OnHoursUpdate),
        OnEnUpdate(IDC_MINUTES, &ProbeDialog::OnMinutesUpdate),
        OnBnClicked(IDC_COUNT_DOWN, &ProbeDialog::OnCountDown),
        OnBnClicked(IDC_COUNT_UP, &ProbeDialog::OnCountUp),
        OnBnClicked(IDC_START, &ProbeDialog::OnStart),
        OnBnClicked(IDC_HOUR, &ProbeDialog::OnHourBox),
        OnCommand(ID_PROGRAM_EXIT, &ProbeDialog::OnExitCommand),
        OnWmTimer(&ProbeDialog::OnTick),
    };
    static const MessageMap map{&CDialog::kMessageMap, entries};
    return &map;
}
