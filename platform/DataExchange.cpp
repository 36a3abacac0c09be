/*
 * Moves values between a dialog's controls and variables, in the direction m_bSaveAndValidate
 * gives. The text and check steps register their control through PrepareCtrl or PrepareEditCtrl,
 * and Fail later uses that record to find the control to focus. A DDV check registers nothing
 * itself, so it must directly follow the DDX step of the control it checks.
 */
#include "DataExchange.h"

#include <cstdint>
#include <utility>

#include "Button.h"
#include "Edit.h"
#include "QtAccess.h"
#include "WinApp.h"
#include "Wnd.h"

namespace {

const char* const kParseUIntPrompt = "Geben Sie bitte eine positive ganze Zahl ein.";
const char* const kIntRangePrompt = "Geben Sie bitte eine ganze Zahl zwischen %1 und %2 ein.";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Replaces %1 and %2 as the framework's message formatting does.
CString FormatPrompt(const char* prompt, const CString& first, const CString& second) {
    std::string out;
    for (const char* p = prompt; *p; ++p) {
        // Inserted text is not scanned again, and any other % is copied as it is: "%1 und %2" with
        // 1 and 60 gives "1 und 60".
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            out += (p[1] == '1' ? first : second).str();
            ++p;
        } else {
            out += *p;
        }
    }
    return CString(out);
}

// One edit's text exchange: saving hands the edit's text to `save`; loading writes the text
// `load` makes into the edit, unless the edit shows it already.
template <class Save, class Load>
void ExchangeText(CDataExchange* dx, int id, Save save, Load load) {
    if (dx->m_bFailed)
        return;
    CWnd* edit = dx->PrepareEditCtrl(id);
    if (!edit)
        return;
    if (dx->m_bSaveAndValidate) {
        save(edit->GetWindowText());
    } else {
        // The const reference keeps a loader's temporary alive, and binds without a copy when the
        // loader returns a reference.
        const CString& text = load();
        if (!(edit->GetWindowText() == text))
            edit->SetWindowText(text);
    }
}

}  // namespace

// Accepts blanks, an optional plus, digits and trailing blanks. *value is written only on success,
// so a failed parse keeps the caller's old number.
bool ParseUnsignedText(const CString& text, UINT* value) {
    const std::string& s = text.str();
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    const std::size_t first = i;
    if (i < s.size() && s[i] == '-')
        return false;
    if (i < s.size() && s[i] == '+')
        ++i;
    std::uint64_t number = 0;
    // After each round number is at most UINT32_MAX, so the next multiplication cannot overflow 64
    // bits: "4294967296" ends as 4294967295.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        number = number * 10 + std::uint64_t(s[i] - '0');
        if (number > UINT32_MAX)
            number = UINT32_MAX;  // saturates like strtoul
        ++i;
    }
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i != s.size())
        return false;
    // Zero counts only if the first character after the blanks is '0'. This rejects a blank text
    // and a lone "+", and also "+0".
    if (number == 0 && (first >= s.size() || s[first] != '0'))
        return false;
    *value = UINT(number);
    return true;
}

CWnd* CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    m_bEditLastControl = false;
    return m_pDlgWnd->GetDlgItem(id);
}

CWnd* CDataExchange::PrepareEditCtrl(int id) {
    CWnd* control = PrepareCtrl(id);
    // Must come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Fail() {
    if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
        control->SetFocus();
        if (m_bEditLastControl)
            static_cast<CEdit*>(control)->SetSel(0, -1);
    }
    m_bFailed = true;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // Skips a control that already has a window, so repeated exchanges attach it once.
    if (dx->m_bFailed || control.HasWindow())
        return;
    if (CWnd* item = dx->m_pDlgWnd->GetDlgItem(id))
        QtAccess::Attach(control, WidgetOf(item));
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    ExchangeText(
        dx, id,
        [&](const CString& text) {
            // The framework reads at most 31 characters.
            if (!ParseUnsignedText(text.Left(31), &value)) {
                dx->m_pDlgWnd->MessageBox(kParseUIntPrompt, AfxGetAppName(), MB_ICONEXCLAMATION);
                dx->Fail();
            }
        },
        [&] {
            CString text;
            text.Format("%u", value);
            return text;
        });
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    ExchangeText(
        dx, id, [&](CString text) { value = std::move(text); },
        [&]() -> const CString& { return value; });
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minVal, UINT maxVal) {
    if (dx->m_bFailed || !dx->m_bSaveAndValidate)
        return;
    // Both bounds are allowed. The preceding DDX_Text has already stored the value, so a failure
    // leaves the number out of range in the variable.
    if (value >= minVal && value <= maxVal)
        return;
    CString low, high;
    low.Format("%u", minVal);
    high.Format("%u", maxVal);
    dx->m_pDlgWnd->MessageBox(FormatPrompt(kIntRangePrompt, low, high), AfxGetAppName(),
                              MB_ICONEXCLAMATION);
    dx->Fail();
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (dx->m_bFailed)
        return;
    auto* box = static_cast<CButton*>(dx->PrepareCtrl(id));
    if (!box)
        return;
    if (dx->m_bSaveAndValidate) {
        value = box->GetCheck();
    } else {
        // value is a reference, so an out-of-range state such as 5 becomes 0 in the caller's
        // variable too.
        if (value < 0 || value > 2)
            value = 0;
        box->SetCheck(value);
    }
}
