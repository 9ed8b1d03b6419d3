#pragma once
#include "platform/views/TextInput.h"

class QPlainTextEdit;

// A multi-line plain-text input (a QPlainTextEdit inside) with a
// placeholder. The font is the widget's font (the system font of 12 points at first).
class TextView : public TextInput {
    Q_OBJECT
public:
    explicit TextView(const QRectF &frame = {}, QWidget *parent = nullptr);

    QString text() const override;
    void setText(const QString &text) override;
    TextRange selectedRange() const override;
    void setSelectedRange(TextRange range) override;
    bool isEditable() const;
    void setEditable(bool editable);

    QPlainTextEdit *plainTextEdit() const { return m_edit; }

private:
    void contentsChanged();

    QPlainTextEdit *m_edit;
    // The text as of the last accepted change, to put back a refused one.
    QString m_accepted;
    bool m_settingText = false;
    // Counts setText calls, to tell whether a hook set the text itself.
    int m_textSets = 0;
};
