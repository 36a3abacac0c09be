#pragma once

// Private to platform/.

#include <QMessageBox>

#include "Services.h"

// Application modal. A question has no Cancel: only its buttons answer it, not Escape nor
// the close button.
class MessageBoxWindow : public QMessageBox {
public:
    MessageBoxWindow(Icon icon, const QString& title, const QString& text, bool buttonsOnly);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_buttonsOnly;
};

// Shows each request in a MessageBoxWindow and waits for its answer.
class QtMessageBoxes : public IMessageBoxPresenter {
public:
    int Show(const MessageBoxRequest& request) override;
};
