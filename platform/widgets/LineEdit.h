#pragma once

// The Qt widget behind a single-line edit control. Private to platform/.

#include <QLineEdit>

// A single-line edit that reports every change of its text, typed or set.
class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent);
    void SetTextNotify(const QString& text);

signals:
    void updated();
};
