#pragma once
#include "platform/views/TextInput.h"

class QLineEdit;

// A one-line text input (a QLineEdit inside) with secure
// entry, a return key and a keyboard type. shouldReturn is asked when the
// member presses return. The font is the widget's font (the system font of
// 17 points at first).
//
// The number, decimal and phone pads have only digits, digits and ".", and
// digits, "*", "#" and "+": typed keys outside the pad are dropped. Pasted
// text and text set by the code are kept as they are, unless the field
// refuses what lies outside its pad (setOutsidePadRefused). Text set through
// accessibility is the member's edit, as typing is: asked about and told.
class TextField : public TextInput {
    Q_OBJECT
public:
    enum class ReturnKey { Default, Done, Go, Next, Search, Send };
    enum class KeyboardType { Default, NumberPad, DecimalPad, PhonePad };
    using ShouldReturn = std::function<bool()>;

    explicit TextField(const QRectF &frame = {}, QWidget *parent = nullptr);

    QString text() const override;
    void setText(const QString &text) override;
    TextRange selectedRange() const override;
    void setSelectedRange(TextRange range) override;
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    void setTextAlignment(Qt::Alignment alignment);
    bool isSecureTextEntry() const;
    void setSecureTextEntry(bool secure);
    ReturnKey returnKeyType() const { return m_returnKey; }
    void setReturnKeyType(ReturnKey key) { m_returnKey = key; }
    void setShouldReturn(ShouldReturn hook) { m_shouldReturn = std::move(hook); }
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    // From now on a key, a paste or any edit by the member that brings in a
    // character the pad lacks leaves the text as it was and ends the editing
    // (keys typed on go nowhere), and `refused` runs once the edit is over.
    void setOutsidePadRefused(std::function<void()> refused) { m_outsidePadRefused = std::move(refused); }
    // A blank left view of that width, always shown: the text starts after it.
    void setBlankLeftView(qreal width);
    qreal blankLeftViewWidth() const { return m_blankLeftWidth; }

    QLineEdit *lineEdit() const { return m_lineEdit; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the member's edit that makes `after` of the text is taken: the pad and shouldChangeText decide.
    bool admits(const QString &after);
    void refuseOutsidePad();

    QLineEdit *m_lineEdit;
    // The text as of the last accepted change (the line edit holds an edit
    // while it is being asked about).
    QString m_accepted;
    bool m_settingText = false;
    ReturnKey m_returnKey = ReturnKey::Default;
    KeyboardType m_keyboardType = KeyboardType::Default;
    qreal m_blankLeftWidth = 0;
    ShouldReturn m_shouldReturn;
    std::function<void()> m_outsidePadRefused;
    bool m_refusalPending = false;
};
