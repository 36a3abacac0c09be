#pragma once

// The Qt widget behind a group box. Private to platform/.

#include <QRegion>
#include <QWidget>

// A group box drawn with its caption on the top line of an etched frame.
class GroupFrame : public QWidget {
    Q_OBJECT
public:
    GroupFrame(const QString& title, QWidget* parent);
    // What the frame and caption leave uncovered, in the group's coordinates.
    QRegion Inside() const;
    const QString& Title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect TitleRect() const;
    QString m_title;
};
