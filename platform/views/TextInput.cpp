/*
 * Runs an editing session around an editor widget that a subclass supplies through setEditor,
 * which must come before placeholders, colours or focus are used. An event filter on the editor
 * turns its focus events into the start and end of editing, and notes the selection before each
 * key or input-method event. A subclass passes that selection to allowsEdit to describe an edit to
 * the shouldChangeText hook, then reports an accepted edit with notifyTextChanged. m_editing is
 * the shared state: the filter sets it and stopEditing clears it.
 */
#include "platform/views/TextInput.h"

#include "platform/views/AccessibleNames.h"
#include "platform/views/GestureRecognizer.h"
#include "platform/views/Keyboard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>

#include <optional>

TextInput::TextInput(const QRectF &frame, QWidget *parent) : View(frame, parent) {}

// Tells the keyboard directly instead of through stopEditing, so didEndEditing does not run on an
// object being destroyed.
TextInput::~TextInput()
{
    if (m_editing)
        Keyboard::editingEnded(this, nullptr);
    if (m_editor)
        m_editor->removeEventFilter(this);
}

// Font and geometry are copied here once; changeEvent and sizeChanged pass on later changes, and
// test m_editor because they can run before this call.
void TextInput::setEditor(QWidget *editor)
{
    m_editor = editor;
    editor->setFont(font());
    editor->setGeometry(rect());
    editor->installEventFilter(this);
    setFocusProxy(editor);
}

// Both editors (QLineEdit, QPlainTextEdit) have the placeholderText property.
QString TextInput::placeholder() const { return m_editor->property("placeholderText").toString(); }

void TextInput::setPlaceholder(const QString &placeholder)
{
    m_editor->setProperty("placeholderText", placeholder);
    m_editor->setAccessibleName(placeholder);
}

QString TextInput::accessibilityLabel() const
{
    const QString shown = placeholder();
    return shown.isEmpty() ? AccessibleNames::caption(*this) : shown;
}

void TextInput::setPlaceholderColor(const QColor &color) { setEditorColor(QPalette::PlaceholderText, color); }

void TextInput::setTextColor(const QColor &color) { setEditorColor(QPalette::Text, color); }

void TextInput::setEditorColor(QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = m_editor->palette();
    palette.setColor(role, color);
    m_editor->setPalette(palette);
}

bool TextInput::becomeFirstResponder()
{
    if (m_editing)
        return true;
    if (m_shouldBegin && !m_shouldBegin())
        return false;
    // The focus-in normally arrives inside setFocus, where eventFilter sets m_editing; the flag
    // keeps it from asking shouldBeginEditing a second time.
    m_approved = true;
    m_editor->setFocus(Qt::OtherFocusReason);
    m_approved = false;
    return m_editing;
}

void TextInput::resignFirstResponder()
{
    // The resulting focus-out reaches eventFilter, which ends the editing.
    if (m_editing)
        m_editor->clearFocus();
}

bool TextInput::allowsGestureRecognizer(const GestureRecognizer &recognizer) const
{
    return !recognizer.isDiscrete() || recognizer.view() == this;
}

namespace {

// The range of `before` that, replaced, gives `after`, when the edit was made
// at `selection`: typing over it, or with a caret a backspace before it, a
// forward delete after it, or an insertion at it.
std::optional<TextRange> editAtSelection(const QString &before, const QString &after, TextRange selection)
{
    const auto replaces = [&](TextRange range) {
        if (range.location < 0 || range.end() > before.size())
            return false;
        // Negative when `after` is too short to hold both kept ends, as when two characters go but
        // the range covers one.
        const qsizetype inserted = after.size() - (before.size() - range.length);
        return inserted >= 0 && QStringView(after).left(range.location) == QStringView(before).left(range.location)
               && QStringView(after).right(before.size() - range.end()) == QStringView(before).mid(range.end());
    };
    QList<TextRange> candidates{selection};
    // Backspace is tried first: "]]" with the caret at 1 becoming "]" gives {0, 1}, where a
    // common-prefix scan would give 1.
    if (selection.length == 0 && after.size() < before.size())
        candidates = {{selection.location - 1, 1}, {selection.location, 1}};
    for (const TextRange &range : candidates)
        if (replaces(range))
            return range;
    return std::nullopt;
}

}  // namespace

bool TextInput::allowsEdit(const QString &before, const QString &after, TextRange selection) const
{
    if (!m_shouldChange || before == after)
        return true;
    if (const std::optional<TextRange> range = editAtSelection(before, after, selection)) {
        // Selecting "bc" in "abcd" and typing "x" gives 3 - (4 - 2) = 1 inserted character.
        const qsizetype inserted = after.size() - (before.size() - range->length);
        return m_shouldChange(int(range->location), int(range->length), after.mid(range->location, inserted));
    }
    // For edits that do not fit the selection, the differing middle is reported. The suffix stops
    // at the prefix: "aa" to "aaa" has prefix 2 and suffix 0, not a negative length.
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return m_shouldChange(int(prefix), int(before.size() - prefix - suffix),
                          after.mid(prefix, after.size() - prefix - suffix));
}

void TextInput::notifyTextChanged()
{
    if (m_didChange)
        m_didChange();
}

void TextInput::sizeChanged()
{
    if (m_editor)
        m_editor->setGeometry(rect());
}

bool TextInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor)
        return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
        m_beforeEdit = selectedRange();
    if (event->type() == QEvent::InputMethod)
        m_marked = !static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty();
    if (event->type() == QEvent::FocusIn && !m_editing) {
        // A window that becomes active focuses its first input by itself;
        // only the member or the code starts editing.
        const bool byActivation = static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason;
        if (byActivation || (!m_approved && m_shouldBegin && !m_shouldBegin())) {
            // m_editing is still false, so this focus-out does not run didEndEditing.
            m_editor->clearFocus();
            Keyboard::editingEnded(this, QApplication::focusWidget());
            return true;
        }
        // Set before the keyboard and the hook are told, so isFirstResponder() already holds for
        // them.
        m_editing = true;
        Keyboard::editingBegan(this);
        if (m_didBegin)
            m_didBegin();
    } else if (event->type() == QEvent::FocusOut && m_editing) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Editing stays open while the window is inactive or a popup has the focus; as m_editing
        // remains set, the returning focus does not begin it again.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        stopEditing(QApplication::focusWidget());
    }
    return false;
}

void TextInput::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange && m_editor)
        m_editor->setFont(font());
    View::changeEvent(event);
}

void TextInput::hideEvent(QHideEvent *event)
{
    View::hideEvent(event);
    // A spontaneous hide comes from the window system, such as minimising, and leaves editing
    // open.
    if (event->spontaneous() || !m_editing)
        return;
    // Hidden, or taken off the screen with a superview: editing ends here,
    // before Qt hands the focus to the next input in its chain.
    stopEditing(nullptr);
    // m_editing is already false, so the focus-out does not end editing twice.
    m_editor->clearFocus();
}

void TextInput::stopEditing(const QWidget *next)
{
    // Still the first responder while the keyboard is told it goes.
    Keyboard::editingEnded(this, next);
    // Cleared before the hook, which may therefore start editing anew.
    m_editing = false;
    if (m_didEnd)
        m_didEnd();
}
