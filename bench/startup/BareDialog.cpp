// The yardstick for Vantick's start: a bare Qt dialog with a menu bar, a text and two images.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
QLabel* Picture(QColor color, QWidget* parent) {
    QImage image(138, 41, QImage::Format_RGB32);
    image.fill(color);
    auto* label = new QLabel(parent);
    label->setPixmap(QPixmap::fromImage(image));
    return label;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* bar = new QMenuBar(&dialog);
    bar->addMenu(QStringLiteral("&Program"))->addAction(QStringLiteral("&Exit"));
    layout->setMenuBar(bar);
    layout->addWidget(new QLabel(QStringLiteral("Time"), &dialog));
    layout->addWidget(Picture(Qt::black, &dialog));
    layout->addWidget(Picture(Qt::darkYellow, &dialog));
    dialog.show();
    return app.exec();
}
