#pragma once

// Single- and multi-line edits as assistive technology sees them: named by the label beside
// them (or, with none, by their window's title), their text readable, and text written by a
// reader going the way typing goes, change notification included, once the reader's request
// is answered. A disabled or read-only edit, or one the keyboard could not reach when the
// text would land, refuses.
// The buddy of an up-down control is, as toolkits' spin boxes are, one spin button: the edit
// that takes the focus, with the control's value, its arrows' actions (SpinValue) and the
// area of both. Private to platform/.

#include <QAccessibleWidget>

#include "SpinValue.h"

class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface,
                       public SpinValue {
public:
    explicit EditAccessible(QWidget* edit);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // Text.
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int* start, int* end) const override;

    // Editable text.
    void deleteText(int start, int end) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int start, int end, const QString& text) override;

protected:
    SpinButton* ValueSpin() const override;

private:
    QString Content() const;
    bool IsReadOnly() const;
    // As if typed: the new text, then the edit's change notification.
    void Write(const QString& text);
};
