/*
 * Answers a reader's questions about an edit by asking the widget afresh, with no state kept here.
 * Line() and Multi() tell the two kinds of edit apart, and the text methods branch on them.
 * Changes to the text, whether of a range through replaceText() or of the whole through setText(),
 * meet in Write(), which puts them off through ActLater(). Where ValueSpin() finds a spin button,
 * the object also takes on the spin box role, the value interface, the arrows' actions and the
 * wider rectangle.
 */
#include "EditAccessible.h"

#include <QTextCursor>
#include <algorithm>

#include "InputGate.h"
#include "platform/widgets/LineEdit.h"
#include "platform/widgets/SpinButton.h"
#include "platform/widgets/TextEdit.h"

namespace {

LineEdit* Line(QWidget* w) {
    return qobject_cast<LineEdit*>(w);
}
TextEdit* Multi(QWidget* w) {
    return qobject_cast<TextEdit*>(w);
}

}  // namespace

EditAccessible::EditAccessible(QWidget* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

// Null for a multi-line edit and for a line whose Spin() is null. SpinValue's value methods use
// the result unchecked, so interface_cast() must not offer the value interface without it.
SpinButton* EditAccessible::ValueSpin() const {
    LineEdit* line = Line(widget());
    return line ? line->Spin() : nullptr;
}

// A text only to read, never reached by Tab, is a dialog's text: Orca reads a dialog's
// labels when it opens, and passes over its text boxes.
QAccessible::Role EditAccessible::role() const {
    if (ValueSpin())
        return QAccessible::SpinBox;
    if (Multi(widget()) && IsReadOnly() && !(widget()->focusPolicy() & Qt::TabFocus))
        return QAccessible::StaticText;
    return QAccessible::EditableText;
}

void* EditAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The casts are needed: the interfaces are separate bases at their own addresses in this
    // object, and a void* carries no type by which the caller could correct the pointer.
    if (type == QAccessible::ValueInterface)
        return ValueSpin() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString EditAccessible::Content() const {
    if (LineEdit* line = Line(widget()))
        return line->text();
    if (TextEdit* multi = Multi(widget()))
        return multi->toPlainText();
    return QString();
}

bool EditAccessible::IsReadOnly() const {
    if (LineEdit* line = Line(widget()))
        return line->isReadOnly();
    if (TextEdit* multi = Multi(widget()))
        return multi->isReadOnly();
    return true;
}

QString EditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value || (t == QAccessible::Name && role() == QAccessible::StaticText))
        return Content();
    QString s = QAccessibleWidget::text(t);
    // No label beside it: the window it stands in names it.
    if (t == QAccessible::Name && s.isEmpty())
        s = widget()->window()->windowTitle();
    return s;
}

void EditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t == QAccessible::Value)
        Write(text);
}

// The arrows belong to the spin button: a pointer on them finds it.
QRect EditAccessible::rect() const {
    const QRect edit = QAccessibleWidget::rect();
    const SpinButton* spin = ValueSpin();
    // Hidden arrows add no area. Otherwise the union also covers a gap: an edit at x 10 to 59 and
    // arrows at 62 to 77 give 10 to 77.
    if (!spin || !spin->isVisible())
        return edit;
    return edit.united(QRect(spin->mapToGlobal(QPoint(0, 0)), spin->size()));
}

QStringList EditAccessible::actionNames() const {
    return ValueSpin() ? ArrowActions() + QAccessibleWidget::actionNames()
                       : QAccessibleWidget::actionNames();
}

void EditAccessible::doAction(const QString& action) {
    if (!ValueSpin() || !DoArrowAction(action))
        QAccessibleWidget::doAction(action);
}

QAccessible::State EditAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !IsReadOnly();
    s.readOnly = IsReadOnly();
    s.selectableText = true;
    s.multiLine = Multi(widget()) != nullptr;
    return s;
}

// Only single-line edits take text: the one multi-line edit, the Introduction's, is
// read-only. The text and its notification come after the reader's request is answered: the
// notification's handler may open a box.
void EditAccessible::Write(const QString& text) {
    LineEdit* line = Line(widget());
    if (!line)
        return;
    // ActLater ties the action to the edit's life, so the captured pointer is not used once the
    // edit is destroyed.
    ActLater(line, [line, text] {
        // Checked when the action runs, since the edit may have changed after the request. Equal
        // text would notify of no change, and text that is too long is refused whole, not cut:
        // with a limit of 3, "1234" changes nothing.
        if (line->isReadOnly() || text == line->text() || text.size() > line->maxLength())
            return;
        line->SetTextNotify(text);
    });
}

void EditAccessible::deleteText(int start, int end) {
    replaceText(start, end, QString());
}

void EditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void EditAccessible::replaceText(int start, int end, const QString& text) {
    const QString all = Content();
    // A negative end means the end of the text. It is settled before start, whose upper bound it
    // is, so the range cannot run backwards: on "12345", start 4 and end 2 become an insertion at
    // 2, and "x" gives "12x345".
    end = std::clamp(end < 0 ? int(all.size()) : end, 0, int(all.size()));
    start = std::clamp(start, 0, end);
    Write(QString(all).replace(start, end - start, text));
}

void EditAccessible::selection(int index, int* start, int* end) const {
    *start = *end = 0;
    // There is one selection at most, number 0; another index, or a line with nothing selected,
    // answers 0, 0.
    if (index != 0)
        return;
    if (LineEdit* line = Line(widget()); line && line->hasSelectedText()) {
        *start = line->selectionStart();
        *end = *start + line->selectionLength();
    } else if (TextEdit* multi = Multi(widget())) {
        const QTextCursor c = multi->textCursor();
        *start = c.selectionStart();
        *end = c.selectionEnd();
    }
}

int EditAccessible::selectionCount() const {
    int start = 0, end = 0;
    selection(0, &start, &end);
    // A multi-line edit without a selection gives the caret's position twice, say 7 and 7, so the
    // two are compared with each other and not with 0.
    return start != end ? 1 : 0;
}

void EditAccessible::addSelection(int start, int end) {
    setSelection(0, start, end);
}

void EditAccessible::removeSelection(int index) {
    if (index != 0)
        return;
    if (LineEdit* line = Line(widget()))
        line->deselect();
    else if (TextEdit* multi = Multi(widget())) {
        // textCursor() returns a copy: the edit changes only when the cursor is set back.
        QTextCursor c = multi->textCursor();
        c.clearSelection();
        multi->setTextCursor(c);
    }
}

void EditAccessible::setSelection(int index, int start, int end) {
    if (index != 0)
        return;
    const int count = characterCount();
    // Each end is clamped on its own and their order is kept: 5 to 2 gives the line a length of -3
    // and the text cursor an anchor at 5, so either way the caret lands at 2.
    start = std::clamp(start, 0, count);
    end = std::clamp(end, 0, count);
    if (LineEdit* line = Line(widget()))
        line->setSelection(start, end - start);
    else if (TextEdit* multi = Multi(widget())) {
        QTextCursor c = multi->textCursor();
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        multi->setTextCursor(c);
    }
}

int EditAccessible::cursorPosition() const {
    if (LineEdit* line = Line(widget()))
        return line->cursorPosition();
    if (TextEdit* multi = Multi(widget()))
        return multi->textCursor().position();
    return 0;
}

void EditAccessible::setCursorPosition(int position) {
    // QTextCursor refuses a position outside the document and stays where it was, hence the clamp.
    position = std::clamp(position, 0, characterCount());
    if (LineEdit* line = Line(widget()))
        line->setCursorPosition(position);
    else if (TextEdit* multi = Multi(widget())) {
        QTextCursor c = multi->textCursor();
        c.setPosition(position);
        multi->setTextCursor(c);
    }
}

QString EditAccessible::text(int start, int end) const {
    const QString all = Content();
    end = std::clamp(end < 0 ? int(all.size()) : end, 0, int(all.size()));
    start = std::clamp(start, 0, end);
    return all.mid(start, end - start);
}

int EditAccessible::characterCount() const {
    return int(Content().size());
}

QRect EditAccessible::characterRect(int offset) const {
    const QWidget* w = widget();
    QRect r;
    if (LineEdit* line = Line(widget())) {
        const QFontMetrics fm = line->fontMetrics();
        const QString all = Content();
        const int x = fm.horizontalAdvance(all.left(offset));
        // Past the last character there is nothing to measure, so the rectangle there has no width
        // but keeps the line's height.
        const int width = offset < all.size() ? fm.horizontalAdvance(all.at(offset)) : 0;
        r = QRect(line->contentsRect().left() + x, (line->height() - fm.height()) / 2, width,
                  fm.height());
    } else if (TextEdit* multi = Multi(widget())) {
        // A cursor of its own on the document, so that the question does not move the user's
        // caret.
        QTextCursor c(multi->document());
        c.setPosition(std::clamp(offset, 0, characterCount()));
        r = multi->cursorRect(c);
        w = multi->viewport();
    }
    // isNull() needs width and height both 0, so the zero-width rectangle at the text's end still
    // passes.
    return r.isNull() ? QRect() : QRect(w->mapToGlobal(r.topLeft()), r.size());
}

int EditAccessible::offsetAtPoint(const QPoint& point) const {
    if (LineEdit* line = Line(widget()))
        return line->cursorPositionAt(line->mapFromGlobal(point));
    if (TextEdit* multi = Multi(widget()))
        return multi->cursorForPosition(multi->viewport()->mapFromGlobal(point)).position();
    return -1;
}

void EditAccessible::scrollToSubstring(int start, int) {
    if (TextEdit* multi = Multi(widget())) {
        // This cursor has no selection, so scrolling also moves the caret to start and drops what
        // was selected.
        QTextCursor c(multi->document());
        c.setPosition(std::clamp(start, 0, characterCount()));
        multi->setTextCursor(c);  // which scrolls to it
    }
}

QString EditAccessible::attributes(int, int* start, int* end) const {
    *start = 0;
    *end = characterCount();
    return QString();
}
