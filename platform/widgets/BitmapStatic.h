#pragma once

// The Qt widget behind a picture static control. Private to platform/.

#include <QImage>
#include <QWidget>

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
