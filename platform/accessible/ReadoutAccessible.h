#pragma once

// A readout as assistive technology sees it: a label, named by its group, whose text is what
// the digits mean. Private to platform/.

#include <QAccessibleObject>

#include "ReadOnlyText.h"

class ReadoutLabel;

class ReadoutAccessible : public QAccessibleObject, public ReadOnlyText {
public:
    explicit ReadoutAccessible(ReadoutLabel* label);

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    using ReadOnlyText::text;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;
    QRect rect() const override;
    QWindow* window() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

protected:
    QString FullText() const override;
    QRect TextRect() const override { return rect(); }

private:
    ReadoutLabel* Label() const;
};
