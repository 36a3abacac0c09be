#pragma once

// The Qt widget behind a progress control. Private to platform/.

#include <QWidget>

// A segmented progress bar with a 32-bit range.
class SegmentedProgress : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedProgress(QWidget* parent);
    void SetRange(int lower, int upper);
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    int Pos() const { return m_pos; }
    int SetPos(int pos);
    int SetStep(int step);
    int Step() const { return m_step; }
    int StepIt();
    // Whole segments the bar shows lit now.
    int LitSegments() const;
    // The segments a full bar shows.
    int SegmentCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int SegmentWidth() const;
    int MoveTo(int pos);
    // Repaints, and tells assistive technology when one listens.
    void LitChanged();
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_step = 10;
};
