/*
 * Control objects that forward each call to the Qt widget behind them. As looks that widget up on
 * every call and casts it to the class the call needs; where the cast gives null, setters do
 * nothing and the rest return 0, FALSE or a default string. Only the status bar makes and deletes
 * its own widget here; the other classes need one attached beforehand.
 */
#include <QLineEdit>

#include "Button.h"
#include "DialogTemplate.h"
#include "Edit.h"
#include "ProgressCtrl.h"
#include "QtAccess.h"
#include "SpinButtonCtrl.h"
#include "StatusBarCtrl.h"
#include "widgets/ControlWidgets.h"
#include "widgets/DialogFrame.h"

namespace {
template <class W>
W* As(const CWnd* wnd) {
    return qobject_cast<W*>(WidgetOf(wnd));
}
}  // namespace

int CButton::GetCheck() const {
    // Asked first because State's number is passed on unchanged, while the generic branch can only
    // give 0 or 1.
    if (auto* box = As<AutoCheckBox>(this))
        return box->State();
    if (auto* button = As<QAbstractButton>(this))
        return button->isChecked() ? 1 : 0;
    return 0;
}

void CButton::SetCheck(int state) {
    // On a checkable button of another class any nonzero state means checked: 2 is set as checked,
    // and GetCheck reads it back as 1.
    if (auto* box = As<AutoCheckBox>(this))
        box->SetState(state);
    else if (auto* button = As<QAbstractButton>(this); button && button->isCheckable())
        button->setChecked(state != 0);
}

void CEdit::SetSel(int start, int end) {
    auto* edit = As<QLineEdit>(this);
    if (!edit)
        return;
    const int length = int(edit->text().size());
    // A negative end means the end of the text, and setSelection wants a length: SetSel(0, -1) on
    // "12345" becomes setSelection(0, 5).
    if (end < 0 || end > length)
        end = length;
    edit->setSelection(start, end - start);
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    if (auto* spin = As<SpinButton>(this))
        spin->SetRange(lower, upper);
}

int CSpinButtonCtrl::SetPos(int pos) {
    auto* spin = As<SpinButton>(this);
    return spin ? spin->SetPos(pos) : 0;
}

int CSpinButtonCtrl::GetPos() const {
    auto* spin = As<SpinButton>(this);
    return spin ? spin->Pos() : 0;
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    if (auto* bar = As<SegmentedProgress>(this))
        bar->SetRange(lower, upper);
}

// Leaves lower and upper untouched when there is no bar, so callers should initialise them.
void CProgressCtrl::GetRange(int& lower, int& upper) const {
    if (auto* bar = As<SegmentedProgress>(this)) {
        lower = bar->Lower();
        upper = bar->Upper();
    }
}

int CProgressCtrl::SetPos(int pos) {
    auto* bar = As<SegmentedProgress>(this);
    return bar ? bar->SetPos(pos) : 0;
}

int CProgressCtrl::GetPos() const {
    auto* bar = As<SegmentedProgress>(this);
    return bar ? bar->Pos() : 0;
}

int CProgressCtrl::SetStep(int step) {
    auto* bar = As<SegmentedProgress>(this);
    return bar ? bar->SetStep(step) : 0;
}

int CProgressCtrl::StepIt() {
    auto* bar = As<SegmentedProgress>(this);
    return bar ? bar->StepIt() : 0;
}

// Qt unlinks a deleted child from its parent, so the host will not delete the bar a second time.
CStatusBarCtrl::~CStatusBarCtrl() {
    delete WidgetOf(*this);
}

BOOL CStatusBarCtrl::Create(DWORD style, const CRect&, CWnd* parent, UINT id) {
    QWidget* host = parent ? WidgetOf(parent) : nullptr;
    if (auto* frame = qobject_cast<DialogFrame*>(host))
        host = frame->Client();
    if (!host || HasWindow())
        return FALSE;
    auto* bar = new StatusBar(host);
    bar->PlaceAtBottom();
    bar->setVisible(style & Style::Visible);
    QtAccess::Attach(*this, bar);
    return TRUE;
}

BOOL CStatusBarCtrl::SetParts(int count, const int* rightEdges) {
    auto* bar = As<StatusBar>(this);
    if (!bar || count <= 0)
        return FALSE;
    QVector<int> edges;
    // A negative edge becomes the bar's width at this moment: {100, -1} on a bar 300 wide is
    // passed on as {100, 300}.
    for (int i = 0; i < count; ++i)
        edges.push_back(rightEdges[i] < 0 ? bar->width() : rightEdges[i]);
    bar->SetParts(edges);
    return TRUE;
}

int CStatusBarCtrl::GetParts(int count, int* rightEdges) const {
    auto* bar = As<StatusBar>(this);
    if (!bar)
        return 0;
    const QVector<int>& edges = bar->Parts();
    // Copies at most count edges but returns the full number, so a count of 0 just asks how many
    // parts there are.
    for (int i = 0; i < count && i < edges.size(); ++i) rightEdges[i] = edges[i];
    return int(edges.size());
}

BOOL CStatusBarCtrl::SetText(const char* text, int part, int) {
    auto* bar = As<StatusBar>(this);
    if (!bar)
        return FALSE;
    bar->SetText(part, text ? text : "");
    return TRUE;
}

CString CStatusBarCtrl::GetText(int part) const {
    auto* bar = As<StatusBar>(this);
    return bar ? CString(bar->Text(part).toStdString()) : CString();
}
