#pragma once

// The text interface of an object whose text only the program changes: a readout, the status
// bar. Private to platform/.

#include <QAccessibleTextInterface>

class ReadOnlyText : public QAccessibleTextInterface {
public:
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override;
    int characterCount() const override { return int(FullText().size()); }
    // The whole text's rectangle: characters are not laid out one by one.
    QRect characterRect(int) const override { return TextRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override;

protected:
    virtual QString FullText() const = 0;
    // In screen coordinates.
    virtual QRect TextRect() const = 0;
};
