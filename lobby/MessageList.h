#pragma once
#include "lobby/MessageMode.h"
#include "ui/RowPages.h"

#include <QList>
#include <QStringList>

// The operator's notices, or the signed-in member's personal messages, ten
// a page (PagedList). A page with rows replaces the list when it is page 1
// and is appended otherwise; an empty page changes nothing, so an empty
// refresh keeps the rows shown. Personal messages keep a read flag per
// row: the record's IsRead, "1" once the member opens it.
class MessageList : public RowPages<MessageMode> {
    Q_OBJECT
public:
    enum class Kind { Notices, PersonalMessages };
    // What the last reply said: rows, no rows or a refusal; Nothing while a
    // request is out or after a transport failure.
    enum class Answer { Nothing, Rows, NoRows, Refused };
    static constexpr int pageSize = 10;

    MessageList(Kind kind, QObject *parent = nullptr);

    const QList<MessageMode> &records() const { return m_records; }
    const QStringList &readFlags() const { return m_readFlags; }
    bool isEmpty() const { return m_records.isEmpty(); }
    Answer answer() const { return m_answer; }
    // The page the last reply was for.
    int answeredPage() const { return m_answeredPage; }

    using PagedList::setPage;
    // Forgets every row (another member signed in).
    void clear();
    // The member opened personal message `row`: its flag is "1" from now on.
    void markRead(int row);
    // Tells the server the member read the message; its reply is not looked at.
    static void tellServerRead(const QString &messageid, QObject *context);

protected:
    QString pageUrl() const override;
    std::optional<int> applyPage(const QJsonObject &envelope, QList<MessageMode> rows, int count) override;

private:
    const Kind m_kind;
    dispatch::ListFreedOffMain<MessageMode> m_records;
    QStringList m_readFlags;
    Answer m_answer = Answer::Nothing;
    int m_answeredPage = 0;
};
