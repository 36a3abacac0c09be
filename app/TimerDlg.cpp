/*
 * Sets up the timer dialog, routes its messages to handlers and runs the periodic tick that drives
 * the clock, the timer and the status bar. OnInitDialog creates what the ticks draw with, loads
 * the settings and starts the tick timer. From then on OnTimer draws first and recomputes the
 * timer afterwards, so a new value reaches the screen one tick later. On the way out, OnExit
 * releases the resources, and DestroyWindow saves the settings while the window still exists.
 */
#include "TimerDlg.h"

#include "platform/DataExchange.h"
#include "platform/DataFile.h"
#include "platform/DialogTemplate.h"
#include "platform/SpinButtonCtrl.h"
#include "platform/WinApp.h"
#include "timer/Stamp.h"

namespace {

const MsgMapEntry kTimerDlgEntries[] = {
    OnWmPaint(&CTimerDlg::OnPaint),
    OnCommand(ID_HELP_ABOUT, &CTimerDlg::OnAbout),
    OnWmTimer(&CTimerDlg::OnTimer),
    OnCommand(ID_PROGRAM_EXIT, &CTimerDlg::OnExit),
    OnBnClicked(IDC_START, &CTimerDlg::OnStart),
    OnBnClicked(IDC_COUNT_DOWN, &CTimerDlg::OnCountDown),
    OnBnClicked(IDC_COUNT_UP, &CTimerDlg::OnCountUp),
    OnEnUpdate(IDC_HOURS, &CTimerDlg::OnEditUpdate),
    OnEnUpdate(IDC_MINUTES, &CTimerDlg::OnEditUpdate),
    OnEnUpdate(IDC_SECONDS, &CTimerDlg::OnEditUpdate),
    OnBnClicked(IDC_PAUSE, &CTimerDlg::OnPause),
    OnCommand(ID_HELP_INTRODUCTION, &CTimerDlg::OnIntroduction),
    OnBnClicked(IDC_CONTINUOUS, &CTimerDlg::OnContinuous),
    OnBnClicked(IDC_ALARM, &CTimerDlg::OnAlarm),
    OnBnClicked(IDC_HOUR, &CTimerDlg::OnHour),
    OnBnClicked(IDC_QUARTER, &CTimerDlg::OnQuarter),
    // F1: the Introduction is our help.
    OnCommand(ID_HELP, &CTimerDlg::OnIntroduction),
};

const MessageMap kTimerDlgMap{&CDialog::kMessageMap, kTimerDlgEntries};

// The cast is unchecked and the callers use the result without a null test, so id must name a spin
// button of this dialog.
CSpinButtonCtrl* Spin(CDialog* dlg, int id) {
    return static_cast<CSpinButtonCtrl*>(dlg->GetDlgItem(id));
}

}  // namespace

const MessageMap* CTimerDlg::GetMessageMap() const {
    return &kTimerDlgMap;
}

CTimerDlg::CTimerDlg()
    : CDialog(IDD),
      m_nHours(0),
      m_nMinutes(0),
      m_nSeconds(0),
      m_bHour(0),
      m_bQuarter(0),
      m_bAlarm(0),
      m_bContinuous(0) {
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
}

void CTimerDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_QUARTER, m_btnQuarter);
    DDX_Control(dx, IDC_HOUR, m_btnHour);
    DDX_Control(dx, IDC_ALARM, m_btnAlarm);
    DDX_Control(dx, IDC_CONTINUOUS, m_btnContinuous);
    DDX_Control(dx, IDC_SECONDS, m_editSeconds);
    DDX_Control(dx, IDC_MINUTES, m_editMinutes);
    DDX_Control(dx, IDC_HOURS, m_editHours);
    DDX_Control(dx, IDC_PAUSE, m_btnPause);
    DDX_Control(dx, IDC_START, m_btnStart);
    DDX_Text(dx, IDC_HOURS, m_nHours);
    // Each check directly follows its field's transfer, as a failed check refers to the control
    // exchanged last. The largest time, 99:59:59, is 3599990 tenths and stays below
    // kLargestTimerValue.
    DDV_MinMaxUInt(dx, m_nHours, 0, 99);
    DDX_Text(dx, IDC_MINUTES, m_nMinutes);
    DDV_MinMaxUInt(dx, m_nMinutes, 0, 59);
    DDX_Text(dx, IDC_SECONDS, m_nSeconds);
    DDV_MinMaxUInt(dx, m_nSeconds, 0, 59);
    DDX_Check(dx, IDC_HOUR, m_bHour);
    DDX_Check(dx, IDC_QUARTER, m_bQuarter);
    DDX_Check(dx, IDC_ALARM, m_bAlarm);
    DDX_Check(dx, IDC_CONTINUOUS, m_bContinuous);
}

BOOL CTimerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);

    CClientDC dc(this);
    CreateDisplayObjects(dc);
    CreateClockReadout();
    CreateTimerReadout();

    CRect client;
    GetClientRect(&client);
    const int w = client.Width() / 3;
    m_statusBar.Create(Style::Child | Style::Visible, CRect{}, this, IDC_STATUSBAR);
    // Integer division can leave one or two pixels over: a client width of 380 gives w = 126 and
    // edges at 126, 252 and 378.
    const int edges[3] = {w, 2 * w, 3 * w};
    m_statusBar.SetParts(3, edges);

    m_strLastSecond = "";
    m_nTimerHours = 0;
    m_nTimerValue = 0;
    m_bRunning = 0;
    m_bPaused = 0;
    m_bRunActive = 0;
    m_bStartPressed = 0;
    m_bChimeArmed = 1;
    // Counting up is the opening mode and needs no set time, so the time edits are disabled below.
    m_nCountDown = 0;
    m_nCountUp = 1;

    Spin(this, IDC_SPIN_HOURS)->SetRange(0, 99);
    Spin(this, IDC_SPIN_HOURS)->SetPos(0);
    EnableTimeEdits(FALSE);
    Spin(this, IDC_SPIN_MINUTES)->SetRange(0, 59);
    Spin(this, IDC_SPIN_MINUTES)->SetPos(0);
    Spin(this, IDC_SPIN_SECONDS)->SetRange(0, 59);
    Spin(this, IDC_SPIN_SECONDS)->SetPos(0);

    SetModeRadios();
    // The bar shows a countdown's progress, and says nothing that names it.
    GetDlgItem(IDC_PROGRESS)->SetAccessibleName("Countdown");

    m_waveTime.Load(AfxFindDataFile("time.WAV"));
    m_waveAlarm.Load(AfxFindDataFile("alarm.WAV"));

    int top = 0;
    int left = 0;
    LoadSettings(top, left);
    ApplySoundInterlocks();
    // Copies the loaded settings from the members to the check boxes, so it must come after
    // LoadSettings.
    UpdateData(FALSE);

    SetWindowPos(nullptr, left, top, kWindowWidth, kWindowHeight, SWP_SHOWWINDOW);
    SetTimer(kTickTimer, kTickMs, nullptr);

    m_nPausedTotal = 0;
    m_bStartRefused = 0;
    return TRUE;
}

void CTimerDlg::OnTimer(UINT_PTR) {
    const int drawn = m_nTimerValue;
    DrawClock();
    // Copied now because the flag is cleared below, before the choice to sleep that still needs
    // it.
    const bool newSecond = m_bNewSecond;
    DrawTimer();
    LONGLONG stamp = 0;
    if (m_bRunning) {
        stamp = StampTenths();
        RecomputeTimerValue(stamp);
    }
    if (CountdownHasEnded()) {
        m_nTimerValue = 0;  // a late tick may have stepped past it: the end shows 0
        TimeUp();
    }
    // Covers a count past the last value too: 3600000 tenths, which is 100 hours, exceeds 3599999
    // and becomes 0.
    if (ClampsToZero(m_nTimerValue))
        m_nTimerValue = 0;
    if (m_bNewSecond) {
        m_bNewSecond = 0;
        WriteStatusText();
    }
    // A clock lives all day on laptops. With the colons lit and the timer showing what the
    // next tick would draw, nothing on screen changes before the next second, nor before a
    // running timer reads its next tenth.
    if (!newSecond && m_nTimerValue == drawn) {
        // Reached only with an unchanged value: had 125 been drawn and 126 computed, the regular
        // 50 ms tick would follow to draw 126.
        if (m_bRunning)
            SleepTimerUntil(kTickTimer, NextRunningChange(stamp));
        else
            SleepTimerUntilNextSecond(kTickTimer);
    }
    Default();
}

void CTimerDlg::OnExit() {
    // Comes before the question, so the timer is reset even when the answer is No.
    ResetTimer();
    if (MessageBox("Quit Program?", "Exit", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ReleaseResources();
    DestroyWindow();
}

void CTimerDlg::ReleaseResources() {
    m_waveTime.Unload();
    m_waveAlarm.Unload();
    ReleaseDisplayObjects();
    KillTimer(kTickTimer);
}

// Enter outside a push button must never close the program.
void CTimerDlg::OnOK() {}

BOOL CTimerDlg::PreTranslateMessage(MSG* msg) {
    // Escape is swallowed here, before the dialog's default handling could turn it into a cancel.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

BOOL CTimerDlg::DestroyWindow() {
    // Without a window there is no position to save, so a repeated call stops here.
    if (!HasWindow())
        return FALSE;
    SaveSettings();
    return CWnd::DestroyWindow();
}

void CTimerDlg::OnPaint() {
    Default();
}

HICON CTimerDlg::OnQueryDragIcon() {
    return m_hIcon;
}
