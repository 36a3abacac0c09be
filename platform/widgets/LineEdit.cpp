/*
 * Funnels typed edits and SetTextNotify into one signal, updated; a plain setText stays silent,
 * because textEdited fires for user edits only.
 */
#include "LineEdit.h"

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &LineEdit::updated);
}

void LineEdit::SetTextNotify(const QString& text) {
    setText(text);
    emit updated();
}
