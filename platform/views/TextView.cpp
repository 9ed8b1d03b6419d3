/*
 * Wraps a plain-text editor so that each edit can be refused. The editor changes first;
 * contentsChanged() then asks allowsEdit() and either records the new text and notifies, or
 * restores the last accepted one. Text set by code skips that check through a flag.
 */
#include "platform/views/TextView.h"

#include "platform/views/Font.h"

#include <QPlainTextEdit>
#include <QTextCursor>

TextView::TextView(const QRectF &frame, QWidget *parent) : TextInput(frame, parent), m_edit(new QPlainTextEdit(this))
{
    setFont(Font::system(12));
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_edit->show();
    setEditor(m_edit);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &TextView::contentsChanged);
}

QString TextView::text() const { return m_accepted; }

void TextView::setText(const QString &text)
{
    // setPlainText() emits textChanged before it returns, so the flag must be up around it.
    m_settingText = true;
    m_edit->setPlainText(text);
    m_accepted = text;
    m_settingText = false;
    ++m_textSets;
}

TextRange TextView::selectedRange() const
{
    const QTextCursor cursor = m_edit->textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void TextView::setSelectedRange(TextRange range)
{
    // Qt counts a closing paragraph separator too: "abc" gives 4, so the last valid position is 3.
    const qsizetype size = m_edit->document()->characterCount() - 1;
    const qsizetype start = qBound<qsizetype>(0, range.location, size);
    const qsizetype end = qBound<qsizetype>(start, range.end(), size);
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(int(start));
    // Keeping the anchor at `start` turns the move into a selection.
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
}

bool TextView::isEditable() const { return !m_edit->isReadOnly(); }

void TextView::setEditable(bool editable) { m_edit->setReadOnly(!editable); }

void TextView::contentsChanged()
{
    if (m_settingText)
        return;
    const QString now = m_edit->toPlainText();
    // textChanged also comes for formatting changes, which leave the text equal.
    if (now == m_accepted)
        return;
    const int setsBefore = m_textSets;
    if (allowsEdit(m_accepted, now, selectionBeforeEdit())) {
        m_accepted = now;
        notifyTextChanged();
        return;
    }
    // The hook put in a text of its own, with its own caret.
    if (m_textSets != setsBefore)
        return;
    // Put the text back as it was, with the cursor where it was.
    const int cursorAt = qMin(m_edit->textCursor().position(), int(m_accepted.size()));
    m_settingText = true;
    m_edit->setPlainText(m_accepted);
    m_settingText = false;
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(cursorAt);
    m_edit->setTextCursor(cursor);
}
