#pragma once
#include "betting/ServerRecord.h"
#include "platform/core/Strings.h"
#include "ui/RowPages.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

// Records of one of the member's lists, ten a page (RowPages). A reply
// whose "flag" passes the list's test adds its rows (page 1 with rows
// replaces them); any other reply adds nothing.
template <typename Model>
class RecordPages : public RowPages<Model> {
public:
    static constexpr int pageSize = 10;
    // How a list reads "flag": as an integer, or as text that must be "1".
    enum class FlagTest { Integer, Text };
    // What the last reply said; Nothing while a request is out and after a
    // transport failure.
    enum class Answer { Nothing, Accepted, Refused };
    using Address = std::function<QString(int page)>;

    RecordPages(FlagTest flagTest, Address address, QObject *parent = nullptr)
        : RowPages<Model>(pageSize, QStringLiteral("result"), &ServerRecord::listOf<Model>, parent),
          m_flagTest(flagTest), m_address(std::move(address))
    {
        QObject::connect(this, &PagedList::asking, this, [this] { m_answer = Answer::Nothing; });
    }

    const QList<Model> &records() const { return m_records; }
    Answer answer() const { return m_answer; }
    // The text of the accepted reply's "pages" ("0" when the server has no record).
    const QString &pagesText() const { return m_pagesText; }

protected:
    QString pageUrl() const override { return m_address(this->page()); }

    std::optional<int> applyPage(const QJsonObject &envelope, QList<Model> rows, int count) override
    {
        const QJsonValue flag = envelope.value(QStringLiteral("flag"));
        const bool accepted = m_flagTest == FlagTest::Integer ? Strings::integerValue(flag) == 1
                                                              : Strings::textForm(flag) == QLatin1String("1");
        if (!accepted) {
            m_answer = Answer::Refused;
            return std::nullopt;
        }
        m_answer = Answer::Accepted;
        m_pagesText = Strings::textForm(envelope.value(QStringLiteral("pages")));
        if (!rows.isEmpty())
            this->takeRows(m_records, std::move(rows));
        return count;
    }

private:
    const FlagTest m_flagTest;
    const Address m_address;
    dispatch::ListFreedOffMain<Model> m_records;
    Answer m_answer = Answer::Nothing;
    QString m_pagesText;
};
