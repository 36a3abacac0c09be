/*
 * Turns a start and end position into QLineEdit's start and length, with the end limited to the
 * text.
 */
#include "Edit.h"

#include <QLineEdit>

#include "QtAccess.h"

void CEdit::SetSel(int start, int end) {
    auto* edit = WidgetCast<QLineEdit>(this);
    if (!edit)
        return;
    const int length = int(edit->text().size());
    if (end < 0 || end > length)
        end = length;
    edit->setSelection(start, end - start);
}
