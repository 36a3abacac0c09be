#pragma once

// The Qt widget behind a single-line edit control. Private to platform/.

#include <QLineEdit>
#include <QPointer>

class SpinButton;

// A single-line edit that reports every change of its text, typed or set.
class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent);
    void SetTextNotify(const QString& text);

    // The up-down control whose buddy this is, if any.
    SpinButton* Spin() const;
    void SetSpin(SpinButton* spin);

    // While the focus comes or goes: what Qt selects and deselects then is no news to a
    // reader, who hears the selection with the focus.
    bool MovingFocus() const { return m_movingFocus; }
    // While a text is written in (by the program, the arrows or a reader): a selection that goes with
    // the text it covered is no news apart from the new text.
    bool Writing() const { return m_writing; }

signals:
    void updated();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<SpinButton> m_spin;
    bool m_movingFocus = false;
    bool m_writing = false;
};
