/*
 * Backs a self-drawn area with a ReadoutLabel, placed in the captioned group around it or else
 * directly in the window; until Create succeeds, SetText does nothing.
 */
#include "ReadoutText.h"

#include <QPointer>

#include "QtAccess.h"
#include "widgets/DialogFrame.h"
#include "widgets/GroupFrame.h"
#include "widgets/ReadoutLabel.h"

struct CReadoutText::Link {
    // Qt deletes the label along with its parent widget; this pointer then turns null, so neither
    // the destructor nor SetText touches a dead label.
    QPointer<ReadoutLabel> label;
};

CReadoutText::CReadoutText() : m_link(std::make_unique<Link>()) {}

CReadoutText::~CReadoutText() {
    delete m_link->label.data();
}

namespace {

// The captioned group box closest around the area, as a reader announces where it is.
GroupFrame* GroupAround(QWidget* client, const QRect& area) {
    GroupFrame* best = nullptr;
    for (QObject* child : client->children()) {
        auto* group = qobject_cast<GroupFrame*>(child);
        if (!group || group->Title().isEmpty() || !group->geometry().contains(area))
            continue;
        // Of several boxes around the area the smallest wins; on equal sizes the earlier child
        // stays.
        if (!best || group->width() * group->height() < best->width() * best->height())
            best = group;
    }
    return best;
}

}  // namespace

BOOL CReadoutText::Create(CWnd* parent, const CRect& area) {
    QWidget* host = WidgetOf(parent);
    if (auto* frame = qobject_cast<DialogFrame*>(host))
        host = frame->Client();
    if (!host || m_link->label)
        return FALSE;
    QRect r(area.left, area.top, area.Width(), area.Height());
    QString name;
    if (GroupFrame* group = GroupAround(host, r)) {
        // A child's position counts from its parent's corner: an area at (30, 40) in a group at
        // (10, 25) moves to (20, 15).
        r.translate(-group->pos());
        name = group->Title();
        host = group;
    }
    m_link->label = new ReadoutLabel(host, r, name);
    return TRUE;
}

void CReadoutText::SetText(const char* text, bool running) {
    if (ReadoutLabel* label = m_link->label.data())
        label->SetText(text ? text : "", running);
}
