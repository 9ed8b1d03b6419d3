#pragma once
#include "betting/ServerRecord.h"
#include "platform/core/Strings.h"
#include "ui/PagedList.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

// Records of one of the member's lists, ten a page (PagedList). A reply
// whose "flag" passes the list's test adds its rows (page 1 with rows
// replaces them); any other reply adds nothing.
template <typename Model>
class RecordPages : public PagedList {
public:
    static constexpr int pageSize = 10;
    // How a list reads "flag": as an integer, or as text that must be "1".
    enum class FlagTest { Integer, Text };
    // What the last reply said; Nothing while a request is out and after a
    // transport failure.
    enum class Answer { Nothing, Accepted, Refused };
    using Address = std::function<QString(int page)>;

    RecordPages(FlagTest flagTest, Address address, QObject *parent = nullptr)
        : PagedList(pageSize, parent), m_flagTest(flagTest), m_address(std::move(address))
    {
        QObject::connect(this, &PagedList::asking, this, [this] { m_answer = Answer::Nothing; });
    }

    const QList<Model> &records() const { return m_records; }
    Answer answer() const { return m_answer; }
    // The text of the accepted reply's "pages" ("0" when the server has no record).
    const QString &pagesText() const { return m_pagesText; }

protected:
    QString pageUrl() const override { return m_address(page()); }

    std::optional<int> applyReply(const QJsonValue &reply) override
    {
        const QJsonObject envelope = reply.toObject();
        const QJsonValue flag = envelope.value(QStringLiteral("flag"));
        const bool accepted = m_flagTest == FlagTest::Integer ? Strings::integerValue(flag) == 1
                                                              : Strings::textForm(flag) == QLatin1String("1");
        if (!accepted) {
            m_answer = Answer::Refused;
            return std::nullopt;
        }
        m_answer = Answer::Accepted;
        m_pagesText = Strings::textForm(envelope.value(QStringLiteral("pages")));
        const QJsonValue result = envelope.value(QStringLiteral("result"));
        const QList<Model> rows = ServerRecord::listOf<Model>(result);
        if (!rows.isEmpty() && page() == 1)
            m_records.clear();
        m_records += rows;
        return int(result.toArray().size());
    }

private:
    const FlagTest m_flagTest;
    const Address m_address;
    QList<Model> m_records;
    Answer m_answer = Answer::Nothing;
    QString m_pagesText;
};
