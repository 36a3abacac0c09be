/*
 * Signals updated() for typed text and for text set through SetTextNotify, with flags raised
 * during writes and focus moves for listeners to query.
 */
#include "LineEdit.h"

#include <utility>

#include "SpinButton.h"

namespace {

// Sets a flag for the length of a call.
template <class F>
void While(bool& flag, F&& call) {
    // Putting back the earlier value rather than false keeps the flag up through nested calls.
    const bool was = std::exchange(flag, true);
    call();
    flag = was;
}

}  // namespace

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) {
    // textEdited stays silent on setText, so SetTextNotify emits updated() itself.
    connect(this, &QLineEdit::textEdited, this, &LineEdit::updated);
}

void LineEdit::SetTextNotify(const QString& text) {
    While(m_writing, [&] { setText(text); });
    emit updated();
}

SpinButton* LineEdit::Spin() const {
    return m_spin;
}

void LineEdit::SetSpin(SpinButton* spin) {
    m_spin = spin;
}

void LineEdit::focusInEvent(QFocusEvent* event) {
    While(m_movingFocus, [&] { QLineEdit::focusInEvent(event); });
}

void LineEdit::focusOutEvent(QFocusEvent* event) {
    While(m_movingFocus, [&] { QLineEdit::focusOutEvent(event); });
}
