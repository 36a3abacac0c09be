// The stack's floor for the start-up comparison: about the least a Qt 6 dialog of Vantick's
// size and contents costs, a menu bar with two menus, a text and two small pictures.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Made in code, so that no file is read that Vantick does not read either.
QPixmap Picture(QColor fill, QColor mark) {
    QPixmap pixmap(52, 70);
    pixmap.fill(fill);
    QPainter painter(&pixmap);
    painter.setPen(mark);
    painter.drawEllipse(6, 15, 40, 40);
    return pixmap;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Bare dialog");
    auto* layout = new QVBoxLayout(&dialog);
    auto* bar = new QMenuBar(&dialog);
    bar->addMenu("&Program")->addAction("E&xit", &dialog, &QDialog::reject);
    bar->addMenu("&Help")->addAction("&About");
    layout->setMenuBar(bar);
    layout->addWidget(new QLabel("A text where Vantick shows its clock"));
    auto* pictures = new QHBoxLayout;
    for (const auto& [fill, mark] : {std::pair{Qt::black, Qt::yellow}, {Qt::darkBlue, Qt::white}}) {
        auto* label = new QLabel;
        label->setPixmap(Picture(fill, mark));
        pictures->addWidget(label);
    }
    layout->addLayout(pictures);
    dialog.setFixedSize(386, 294);
    dialog.show();
    return app.exec();
}
