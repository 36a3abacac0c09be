#pragma once

// A dialog's window, its client area and its group boxes as assistive technology sees them:
// a frame or dialog named by its title, the client as a plain container, a group as a panel
// named by its caption with the readouts drawn inside it. What is only painting (the views of
// the drawn surface, a group box without a caption) is left out, and so are the arrows of an
// up-down control whose buddy is the spin button. Private to platform/.

#include <QAccessibleWidget>

class ContainerAccessible : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* widget, QAccessible::Role role);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QObjectList Children() const;
};
