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
    m_settingText = true;
    m_edit->setPlainText(text);
    m_accepted = text;
    m_settingText = false;
}

bool TextView::isEditable() const { return !m_edit->isReadOnly(); }

void TextView::setEditable(bool editable) { m_edit->setReadOnly(!editable); }

void TextView::contentsChanged()
{
    if (m_settingText)
        return;
    const QString now = m_edit->toPlainText();
    if (now == m_accepted)
        return;
    if (allowsEdit(m_accepted, now)) {
        m_accepted = now;
        notifyTextChanged();
        return;
    }
    // Put the text back as it was, with the cursor where it was.
    const int cursorAt = qMin(m_edit->textCursor().position(), int(m_accepted.size()));
    m_settingText = true;
    m_edit->setPlainText(m_accepted);
    m_settingText = false;
    QTextCursor cursor = m_edit->textCursor();
    cursor.setPosition(cursorAt);
    m_edit->setTextCursor(cursor);
}
