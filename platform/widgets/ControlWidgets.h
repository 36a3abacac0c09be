#pragma once

// Qt widgets that behave like the controls the program expects. Private to platform/.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QToolButton>
#include <QVector>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/Types.h"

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

// A group box drawn with its caption on the top line of an etched frame.
class GroupFrame : public QWidget {
    Q_OBJECT
public:
    GroupFrame(const QString& title, QWidget* parent);
    // What the frame and caption leave uncovered, in the group's coordinates.
    QRegion Inside() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TitleRect() const;
    QString m_title;
};

// A single-line edit that reports every change of its text, typed or set.
class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent);
    void SetTextNotify(const QString& text);

signals:
    void updated();
};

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

// A picture inside a sunken client edge and a static edge; it takes the picture's size.
class BitmapStatic : public QWidget {
    Q_OBJECT
public:
    BitmapStatic(const QImage& picture, QWidget* parent);
    static constexpr int kEdge = 3;  // 2 pixels of client edge, 1 of static edge

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

// An up-down control: steps a position within a range, never wraps, and writes the
// position into its buddy edit as decimal text.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent);
    void SetBuddy(LineEdit* buddy, bool arrowKeys);
    void SetRange(int lower, int upper);
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    int Pos() const { return m_pos; }
    int SetPos(int pos);
    void Step(int delta);
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void WriteBuddy();
    int Clamp(int v) const;

    QToolButton* m_up;
    QToolButton* m_down;
    LineEdit* m_buddy = nullptr;
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
};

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int SegmentWidth() const;
    int MoveTo(int pos);
    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_step = 10;
};

// A status bar along the bottom of its parent, split into parts at fixed right edges.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent);
    void SetParts(QVector<int> rightEdges);
    const QVector<int>& Parts() const { return m_edges; }
    // UTF-8; an unchanged text costs nothing.
    void SetText(int part, const char* text);
    QString Text(int part) const;
    void PlaceAtBottom();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVector<int> m_edges;
    QVector<QString> m_texts;
    std::vector<std::string> m_utf8;
};
