/*
 * Makes a StatusBar widget, binds it to this control and passes parts and texts on to it. Until
 * Create has succeeded, the other calls find no widget and return FALSE, 0 or an empty string.
 */
#include "StatusBarCtrl.h"

#include "DialogTemplate.h"
#include "QtAccess.h"
#include "widgets/DialogFrame.h"
#include "widgets/StatusBar.h"

CStatusBarCtrl::~CStatusBarCtrl() {
    delete WidgetOf(*this);
}

BOOL CStatusBarCtrl::Create(DWORD style, const CRect&, CWnd* parent, UINT) {
    QWidget* host = parent ? WidgetOf(parent) : nullptr;
    // In a DialogFrame the bar's parent is the client widget, not the frame itself.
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
    auto* bar = WidgetCast<StatusBar>(this);
    if (!bar || count <= 0)
        return FALSE;
    QVector<int> edges;
    // A negative edge becomes the bar's width at this moment: at 380 wide, 100 and -1 give 100 and
    // 380.
    for (int i = 0; i < count; ++i)
        edges.push_back(rightEdges[i] < 0 ? bar->width() : rightEdges[i]);
    bar->SetParts(edges);
    return TRUE;
}

int CStatusBarCtrl::GetParts(int count, int* rightEdges) const {
    auto* bar = WidgetCast<StatusBar>(this);
    if (!bar)
        return 0;
    const QVector<int>& edges = bar->Parts();
    for (int i = 0; i < count && i < edges.size(); ++i) rightEdges[i] = edges[i];
    // The full number of parts, even when count let fewer be copied.
    return int(edges.size());
}

BOOL CStatusBarCtrl::SetText(const char* text, int part, int) {
    auto* bar = WidgetCast<StatusBar>(this);
    if (!bar)
        return FALSE;
    bar->SetText(part, text ? text : "");
    return TRUE;
}

CString CStatusBarCtrl::GetText(int part) const {
    auto* bar = WidgetCast<StatusBar>(this);
    return bar ? CString(bar->Text(part).toStdString()) : CString();
}
