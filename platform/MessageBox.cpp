#include "MessageBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "QtAccess.h"
#include "Signals.h"
#include "Wnd.h"
#include "widgets/DialogFrame.h"

namespace {

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(Icon icon, const QString& title, const QString& text,
                                   bool buttonsOnly)
    : QMessageBox(icon, title, text), m_buttonsOnly(buttonsOnly) {
    // Before the flags: QMessageBox resets them when it sets the modality.
    setWindowModality(Qt::ApplicationModal);
    if (buttonsOnly)
        setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                       ~Qt::WindowCloseButtonHint);
}

void MessageBoxWindow::keyPressEvent(QKeyEvent* event) {
    if (!(m_buttonsOnly && event->matches(QKeySequence::Cancel)))
        QMessageBox::keyPressEvent(event);
}

void MessageBoxWindow::closeEvent(QCloseEvent* event) {
    if (m_buttonsOnly)
        event->ignore();
    else
        QMessageBox::closeEvent(event);
}

int QtMessageBoxes::Show(const MessageBoxRequest& request) {
    // No Qt parent: the owner's input is blocked while the box is open, and that holds
    // for the owner's children too.
    const bool yesNo = (request.type & MB_TYPEMASK) == MB_YESNO;
    // Once the program ends on a signal, a box answers as if cancelled: never Yes.
    const int cancelled = yesNo ? IDNO : IDOK;
    if (AfxEnding())
        return cancelled;
    MessageBoxWindow box(IconOf(request.type), QString::fromUtf8(request.caption.c_str()),
                         QString::fromUtf8(request.text.c_str()), yesNo);
    QWidget* owner = request.owner ? WidgetOf(request.owner) : nullptr;
    if (owner)
        SetTransientOwner(&box, owner);
    if (yesNo) {
        QPushButton* yes = box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::No);
        box.setDefaultButton(yes);
        yes->setText(QStringLiteral("&Yes"));
        return box.exec() == QMessageBox::Yes || box.clickedButton() == yes ? IDYES : IDNO;
    }
    box.addButton(QMessageBox::Ok);
    box.exec();
    return IDOK;
}
