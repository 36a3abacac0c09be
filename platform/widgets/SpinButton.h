#pragma once

// The Qt widget behind an up-down control. Private to platform/.

#include <QToolButton>
#include <QWidget>

#include "LineEdit.h"

// An up-down control: steps a position within a range, never wraps, and writes the
// position into its buddy edit as decimal text.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent);
    void SetBuddy(LineEdit* buddy, bool arrowKeys);
    LineEdit* Buddy() const { return m_buddy; }
    void SetRange(int lower, int upper);
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    int Pos() const { return m_pos; }
    int SetPos(int pos);
    // What a click on an arrow does: a step from StepStart, or (for a reader who sets the
    // value) a step to a position; the buddy is written and notifies as typing does.
    void Step(int delta);
    void StepTo(int pos);
    // Where a step starts: the buddy's number when it is a whole number in range (empty is
    // 0), else the position. What a reader reads as the value.
    int StepStart() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend struct TestAccess;

    void MoveTo(int pos);
    void WriteBuddy();
    // Tells assistive technology, when one listens, that the value read moved.
    void ValueMayHaveMoved();
    int Clamp(int v) const;

    QToolButton* m_up;
    QToolButton* m_down;
    LineEdit* m_buddy = nullptr;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_told = 0;  // the value last read out
};
