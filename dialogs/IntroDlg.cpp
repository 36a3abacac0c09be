/*
 * Shows the program's help text in a dialog. OnInitDialog copies the constant into m_strText and
 * starts a data exchange, in which DoDataExchange carries the member to the IDC_HELP_TEXT control.
 */
#include "IntroDlg.h"

#include "platform/DataExchange.h"

// The compiler joins the pieces with nothing between them, so a blank between words at a break has
// to stand at the end of one piece or the start of the next. Names, limits and paths are plain
// words here: a change in the program's behaviour does not reach them.
const char* const CIntroDlg::kText =
    "Vantick - clock and timer\r\n\r\n"
    "The timer measures elapsed time by the system clock, to a tenth of a second, and "
    "keeps counting correctly across midnight, a suspend or a change of the clock's time."
    " An earlier version counted its own ticks and was less accurate.\r\n\r\n"
    "Vantick has a clock and a timer. The clock shows the local time and can give a sound"
    " signal every hour, or every quarter of an hour as well.\r\n"
    "Two sound files come with the program, 'time.WAV' for the clock and 'alarm.WAV' for "
    "the timer. To use sounds of your own, put WAVE files under these names in the folder"
    " you start Vantick from. The timer counts up and down.\r\n"
    "Counting down from the time you set, it shows a message when it reaches zero and, "
    "with 'alarm' checked, gives a sound signal.\r\n"
    "Counting up, it goes on until it is stopped, or until 100 hours are reached. Below "
    "one hour it shows minutes - seconds - 1/10 seconds, from one hour on hours - minutes"
    " - seconds. PAUSE holds the timer and RESUME lets it go on.\r\n"
    "After 99 hours, 59 minutes and 59 seconds it shows zero again; this is also the "
    "longest time that can be set for counting down. With 'continuous' checked the alarm "
    "repeats until the message is closed, otherwise it plays once. Changing the time or "
    "the direction while the timer runs or is paused brings an error message.\r\n"
    "The timer has to be stopped first: press STOP.\r\n\r\n"
    "The sound settings and the window position are saved in "
    "~/.config/vantick/vantick.ini when Vantick ends, and come back at its next start; "
    "nothing else in that file is changed. Sound options that are not available are "
    "disabled: 'quarter' needs 'hour', and 'continuous' needs 'alarm'. While 'count up' "
    "is selected, the edits for the time are disabled as well; their spin buttons are "
    "not.\r\n";

BOOL CIntroDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Has to come before UpdateData: FALSE means from member to control, so a later assignment
    // would not be shown.
    m_strText = kText;
    UpdateData(FALSE);
    return TRUE;
}

// Serves both directions, as dx says: under UpdateData(TRUE) the same line reads the control back
// into m_strText.
void CIntroDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_HELP_TEXT, m_strText);
}
