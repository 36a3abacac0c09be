#pragma once

// The Qt widget behind a multi-line edit control. Private to platform/.

#include <QPlainTextEdit>

// A multi-line edit that wraps words. Its text is CR LF separated, as the program writes
// and reads it.
class TextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    TextEdit(QWidget* parent, bool keepsEnter);
    void SetText(const QString& crlfText);
    QString Text() const;
    // Enter stays with the edit instead of pressing the dialog's default button.
    bool KeepsEnter() const { return m_keepsEnter; }

private:
    bool m_keepsEnter;
};
