/*
 * Keeps LF line ends inside Qt and converts on the way in and out, so callers see CR LF only.
 */
#include "TextEdit.h"

TextEdit::TextEdit(QWidget* parent, bool keepsEnter)
    : QPlainTextEdit(parent), m_keepsEnter(keepsEnter) {
    // Tab moves on to the next control instead of typing a tab character.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TextEdit::SetText(const QString& crlfText) {
    setPlainText(QString(crlfText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString TextEdit::Text() const {
    return toPlainText().replace(QChar('\n'), QStringLiteral("\r\n"));
}
