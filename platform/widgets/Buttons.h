#pragma once

// The Qt widgets behind the button controls: push buttons, push-like radio buttons and check
// boxes. Private to platform/.

#include <QCheckBox>
#include <QPushButton>
#include <QVector>
#include <utility>

class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// An automatic radio button drawn as a push button that stays down. A click checks it and
// releases the others of its group before the click is reported.
class RadioPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit RadioPushButton(QWidget* parent);
    void SetGroup(QVector<RadioPushButton*> group) { m_group = std::move(group); }

protected:
    void nextCheckState() override;
    // The arrow keys move to the group's next or previous button and click it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVector<RadioPushButton*> m_group;
};

// An automatic check box with the states 0, 1 and 2; a click toggles between 0 and 1.
class AutoCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit AutoCheckBox(QWidget* parent);
    int State() const;
    void SetState(int state);

protected:
    void nextCheckState() override;
};
