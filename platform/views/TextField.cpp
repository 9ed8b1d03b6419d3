#include "platform/views/TextField.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Font.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>

namespace {

// Lets the field ask shouldChangeText about each edit of the member.
class ChangeGate : public QValidator {
public:
    explicit ChangeGate(QLineEdit *edit, std::function<bool(const QString &)> allows)
        : QValidator(edit), m_allows(std::move(allows))
    {
    }

    State validate(QString &input, int &) const override { return m_allows(input) ? Acceptable : Invalid; }

private:
    std::function<bool(const QString &)> m_allows;
};

// The characters of a pad; empty for the full keyboard.
QString padCharacters(TextField::KeyboardType type)
{
    switch (type) {
    case TextField::KeyboardType::NumberPad:
        return QStringLiteral("0123456789");
    case TextField::KeyboardType::DecimalPad:
        return QStringLiteral("0123456789.");
    case TextField::KeyboardType::PhonePad:
        return QStringLiteral("0123456789*#+");
    case TextField::KeyboardType::Default:
        break;
    }
    return {};
}

// True when the key would type a character the pad lacks. Commands (with
// Control or Meta) and keys that type no character, as backspace, are not typing.
bool typesOutsidePad(const QKeyEvent &key, const QString &pad)
{
    if (pad.isEmpty() || (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString typed = key.text();
    return std::any_of(typed.begin(), typed.end(), [&](QChar c) { return c.isPrint() && !pad.contains(c); });
}

// True when `after` holds a character outside the pad more often than `before` does.
bool bringsInOutsidePad(const QString &before, const QString &after, const QString &pad)
{
    if (pad.isEmpty())
        return false;
    return std::any_of(after.begin(), after.end(),
                       [&](QChar c) { return !pad.contains(c) && after.count(c) > before.count(c); });
}

}  // namespace

TextField::TextField(const QRectF &frame, QWidget *parent) : TextInput(frame, parent), m_lineEdit(new QLineEdit(this))
{
    setFont(Font::system(17));
    m_lineEdit->setFrame(false);
    m_lineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_lineEdit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_lineEdit->setValidator(new ChangeGate(m_lineEdit, [this](const QString &after) { return m_settingText || admits(after); }));
    // The line edit's own text: a change made while it tells of an edit comes before the edit's textChanged.
    // A change it does not tell of as typed, made through accessibility, is the member's all the same.
    connect(m_lineEdit, &QLineEdit::textChanged, this, [this] {
        const QString now = m_lineEdit->text();
        if (m_settingText || now == m_accepted)
            return void(m_accepted = now);
        if (!admits(now))
            return setText(m_accepted);
        m_accepted = now;
        notifyTextChanged();
    });
    m_lineEdit->show();
    setEditor(m_lineEdit);
    // textEdited comes before textChanged: the text is taken here, so that text() is current when told.
    connect(m_lineEdit, &QLineEdit::textEdited, this, [this] {
        m_accepted = m_lineEdit->text();
        notifyTextChanged();
    });
    connect(m_lineEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_shouldReturn)
            m_shouldReturn();
    });
}

QString TextField::text() const { return m_accepted; }

void TextField::setText(const QString &text)
{
    m_settingText = true;
    m_lineEdit->setText(text);
    m_settingText = false;
}

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lineEdit && event->type() == QEvent::KeyPress) {
        // After a refusal the keys typed on go nowhere until editing begins again.
        if (m_outsidePadRefused && !isFirstResponder())
            return true;
        if (typesOutsidePad(*static_cast<QKeyEvent *>(event), padCharacters(m_keyboardType))) {
            if (m_outsidePadRefused)
                resignFirstResponder();
            refuseOutsidePad();
            return true;
        }
    }
    return TextInput::eventFilter(watched, event);
}

bool TextField::admits(const QString &after)
{
    if (m_outsidePadRefused && bringsInOutsidePad(m_accepted, after, padCharacters(m_keyboardType))) {
        refuseOutsidePad();
        return false;
    }
    return allowsEdit(m_accepted, after, selectionBeforeEdit());
}

void TextField::refuseOutsidePad()
{
    // One edit may be asked about more than once: it is refused once.
    if (!m_outsidePadRefused || m_refusalPending)
        return;
    m_refusalPending = true;
    dispatch::mainAsync(QPointer<QObject>(this), [this] {
        m_refusalPending = false;
        resignFirstResponder();
        m_outsidePadRefused();
    });
}

void TextField::setBlankLeftView(qreal width)
{
    m_blankLeftWidth = width;
    m_lineEdit->setTextMargins(qRound(width), 0, 0, 0);
}

void TextField::setTextAlignment(Qt::Alignment alignment)
{
    m_lineEdit->setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

TextRange TextField::selectedRange() const
{
    if (!m_lineEdit->hasSelectedText())
        return {m_lineEdit->cursorPosition(), 0};
    return {m_lineEdit->selectionStart(), m_lineEdit->selectionLength()};
}

void TextField::setSelectedRange(TextRange range)
{
    const qsizetype size = m_lineEdit->text().size();
    const qsizetype start = qBound<qsizetype>(0, range.location, size);
    const qsizetype end = qBound<qsizetype>(start, range.end(), size);
    if (end == start)
        m_lineEdit->setCursorPosition(int(start));
    else
        m_lineEdit->setSelection(int(start), int(end - start));
}

bool TextField::isSecureTextEntry() const { return m_lineEdit->echoMode() == QLineEdit::Password; }

void TextField::setSecureTextEntry(bool secure)
{
    m_lineEdit->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}
