#pragma once
#include "platform/views/AttributedString.h"
#include "platform/views/View.h"

#include <QPalette>
#include <functional>

// What text fields and text views share: first-responder handling, the
// keyboard notifications and the editing hooks. Editing ends when the input
// resigns, or is hidden, removed or destroyed (then without the hooks).
// Taps on an input are its own: tap recognisers around it leave them.
// - shouldBeginEditing: asked when the input would take the focus; false keeps it out.
// - shouldChangeText(start, length, replacement): asked before the member's
//   typing, pasting or deleting replaces `length` characters at `start`;
//   false drops the change. Changes made with setText are not asked. The
//   range is the one edited at the caret or selection (a backspace after
//   "]]" names the second bracket), and the hook may set the text and the
//   selection itself while it refuses the member's change.
// - didBeginEditing / didEndEditing / textDidChange: told afterwards.
class TextInput : public View {
    Q_OBJECT
public:
    using ShouldBegin = std::function<bool()>;
    using ShouldChange = std::function<bool(int start, int length, const QString &replacement)>;
    using Notify = std::function<void()>;

    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // The caret (an empty range) or the selection, in UTF-16 units.
    virtual TextRange selectedRange() const = 0;
    // Clamped to the text; an empty range puts the caret there.
    virtual void setSelectedRange(TextRange range) = 0;
    // Input-method text being composed and not yet committed.
    bool hasMarkedText() const { return m_marked; }
    QString placeholder() const;
    // Shown while the input is empty; also its accessible name.
    void setPlaceholder(const QString &placeholder);
    void setPlaceholderColor(const QColor &color);
    void setTextColor(const QColor &color);

    void setShouldBeginEditing(ShouldBegin hook) { m_shouldBegin = std::move(hook); }
    void setShouldChangeText(ShouldChange hook) { m_shouldChange = std::move(hook); }
    void setDidBeginEditing(Notify hook) { m_didBegin = std::move(hook); }
    void setDidEndEditing(Notify hook) { m_didEnd = std::move(hook); }
    void setTextDidChange(Notify hook) { m_didChange = std::move(hook); }

    // Takes the focus (and so the keyboard) unless shouldBeginEditing refuses.
    bool becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const { return m_editing; }

    // The Qt widget that edits, for typing in tests.
    QWidget *editor() const { return m_editor; }

    bool allowsGestureRecognizer(const GestureRecognizer &recognizer) const override;
    QAccessible::Role accessibilityRole() const override { return QAccessible::EditableText; }
    // Its placeholder, else its caption.
    QString accessibilityLabel() const override;

protected:
    TextInput(const QRectF &frame, QWidget *parent);
    ~TextInput() override;
    void setEditor(QWidget *editor);
    // Asks shouldChangeText about the edit that turns `before` into `after`,
    // made at `selection` (the caret or selection before the edit) when the
    // edit fits there.
    bool allowsEdit(const QString &before, const QString &after, TextRange selection) const;
    void notifyTextChanged();
    // The caret or selection when the member's last key or input-method
    // event reached the editor: where that event edits.
    TextRange selectionBeforeEdit() const { return m_beforeEdit; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The editor draws in the input's font: its style sheet keeps it from
    // taking a later font from its parent by itself.
    void changeEvent(QEvent *event) override;
    void sizeChanged() override;

private:
    void setEditorColor(QPalette::ColorRole role, const QColor &color);
    // `next` is the widget taking the focus, if any.
    void stopEditing(const QWidget *next);

    QWidget *m_editor = nullptr;
    bool m_editing = false;
    bool m_marked = false;
    TextRange m_beforeEdit;
    // Set while becomeFirstResponder, which has asked shouldBeginEditing already, gives the focus.
    bool m_approved = false;
    ShouldBegin m_shouldBegin;
    ShouldChange m_shouldChange;
    Notify m_didBegin;
    Notify m_didEnd;
    Notify m_didChange;
};
