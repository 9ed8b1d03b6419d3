#pragma once
#include "platform/views/TableViewCell.h"

class Label;

// A time row of the chat: its text centred in a small grey box.
class MessageTimeCell : public TableViewCell {
    Q_OBJECT
public:
    static QString cellIdentifier() { return QStringLiteral("MessageTimeCell"); }
    // The date text of a message time: the clock time today, else date and time.
    static QString timeText(qint64 msSince1970);

    MessageTimeCell();
    void setTime(const QString &text);
    QString time() const;

protected:
    void layoutSubviews() override;

private:
    Label *m_time;
};
