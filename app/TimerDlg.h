#pragma once

#include <array>

#include "platform/Bitmap.h"
#include "platform/Button.h"
#include "platform/DC.h"
#include "platform/Dialog.h"
#include "platform/Edit.h"
#include "platform/GdiObject.h"
#include "platform/ReadoutText.h"
#include "platform/StatusBarCtrl.h"
#include "platform/String.h"
#include "res/resource.h"
#include "sound/Wave.h"

// The main dialog: the whole program. Its member functions live in the folder of the
// subsystem that owns them (app/, display/, timer/, sound/).
class CTimerDlg : public CDialog {
public:
    enum { IDD = IDD_TIMER_DIALOG };
    static constexpr UINT_PTR kTickTimer = 200;
    static constexpr UINT kTickMs = 50;
    static constexpr int kLargestTimerValue = 3599999;  // 99:59:59.9
    // The window's fixed outer size.
    static constexpr int kWindowWidth = 386;
    static constexpr int kWindowHeight = 294;
    // What the end of every tick turns into 0.
    static bool ClampsToZero(int value) { return value <= 0 || value > kLargestTimerValue; }

    CTimerDlg();

    BOOL DestroyWindow() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // What the ticks a sleeping timer skipped would have done.
    void OnTimerCatchUp(UINT_PTR id, ULONGLONG lastTick) override;

    const MessageMap* GetMessageMap() const override;

    // Message handlers.
    void OnPaint();
    void OnAbout();
    void OnTimer(UINT_PTR id);
    HICON OnQueryDragIcon();
    void OnExit();
    void OnStart();
    void OnCountDown();
    void OnCountUp();
    void OnEditUpdate();
    void OnPause();
    void OnIntroduction();
    void OnContinuous();
    void OnAlarm();
    void OnHour();
    void OnQuarter();

    void ReleaseResources();

    // LED renderer.
    void CreateDisplayObjects(CClientDC& dc);
    void FillDisplay(CPen** oldPen = nullptr, CBrush** oldBrush = nullptr);
    void DrawGlyph(int digit, int cellX);
    void DrawColon(int cellX);
    // The eight cells left to right: six digits with the colon after the second and fourth.
    void DrawReadout(const int (&digits)[6]);
    void RestoreDigitsBitmap();
    void BlankColons();
    void BlitDisplay(CClientDC& dc, int x, int y);
    void ReleaseDisplayObjects();
    // The surface's rectangle when copied to (x, y).
    static CRect DisplayArea(int x, int y);
    // What a screen reader reads for digits drawn by DrawReadout: "HH:MM:SS", or with
    // `tenthsShown` "00:MM:SS.t" from cells m m s s t 0.
    static void SetReadoutText(CReadoutText& readout, const int (&digits)[6], bool tenthsShown,
                               bool running);

    // Clock face, timer and sound steps of the tick.
    void DrawClock();
    void DrawTimer();
    void CreateClockReadout();
    void CreateTimerReadout();
    // From a stamp of StampTenths().
    void RecomputeTimerValue(LONGLONG stamp);
    // The tick count from which a tick may show another value of the timer running since
    // `stamp`.
    ULONGLONG NextRunningChange(LONGLONG stamp) const;
    void ResetTimer();
    // "Set a time first": the timer stays as it was, stopped.
    void RefuseStart();
    // The set time, or 0 when counting up; nothing when an edit's member is out of range.
    void TakeSetTimeIfInRange();
    void CheckChime();
    void TimeUp();
    void WriteStatusText();
    void ApplySoundInterlocks();
    // A box's click: read the dialog, enable the partner box by the clicked box's member
    // (when it is 1, or when it is not), write the dialog back.
    void ExchangeAndEnablePartner(CButton& partner, const int& member, bool enableOnOne);

    // Settings.
    void LoadSettings(int& top, int& left);
    void SaveSettings();

    bool IsCountingDown() const { return m_nCountDown == 1; }
    bool CountdownHasEnded() const;
    void EnableTimeEdits(BOOL enable);
    void SelectMode(int countDown);
    void RefuseModeSwitch();
    // Checks the radio buttons as the mode members say, without a click.
    void SetModeRadios();
    // ((hours x 60 + minutes) x 60 + seconds) x 10, without a range check.
    int SetTime() const;

    // Members, in this order.
    CWave m_waveTime;
    CWave m_waveAlarm;
    CButton m_btnQuarter;
    CButton m_btnHour;
    CButton m_btnAlarm;
    CButton m_btnContinuous;
    CEdit m_editSeconds;
    CEdit m_editMinutes;
    CEdit m_editHours;
    CButton m_btnPause;
    CButton m_btnStart;
    UINT m_nHours;
    UINT m_nMinutes;
    UINT m_nSeconds;
    int m_bHour;
    int m_bQuarter;
    int m_bAlarm;
    int m_bContinuous;
    int m_nTimerValue = 0;
    int m_nCountdownStart = 0;
    int m_nLastProgressValue = 0;
    LONGLONG m_nStartStamp = 0;
    LONGLONG m_nPauseStamp = 0;
    LONGLONG m_nPausedTotal = 0;
    CDC m_dcDisplay;
    CDC m_dcDigits;
    CBitmap m_bmpDisplay;
    CBitmap m_bmpColon;
    std::array<CBitmap, 10> m_bmpDigits;
    CBitmap* m_pOldBmpDigits = nullptr;
    CBrush m_brushBlack;
    CPen m_penBlack;
    CString m_strLastSecond;
    CString m_strTimerHours;
    CString m_strTimerMinutes;
    CString m_strTimerSeconds;
    CStatusBarCtrl m_statusBar;
    int m_nTimerHours = 0;
    int m_nClockMinuteTens = 0;
    BYTE m_bRunning = 0;
    BYTE m_bPaused = 0;
    BYTE m_bRunActive = 0;
    BYTE m_bChimeArmed = 0;
    BYTE m_bStartPressed = 0;
    int m_nCountDown = 0;
    int m_nCountUp = 0;
    BYTE m_bStartRefused = 0;
    BYTE m_bNewSecond = 0;
    HICON m_hIcon = nullptr;
    // The two readouts as a screen reader reads them.
    CReadoutText m_readoutClock;
    CReadoutText m_readoutTimer;
};
