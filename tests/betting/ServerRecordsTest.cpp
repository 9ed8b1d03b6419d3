/*
 * Checks how JSON from the server turns into the text fields of Lottery10Model and ResultModel,
 * and what those records then work out from that text. Input is written as JSON literals, parsed
 * by json() or built as a QJsonObject, passed to withDictionary or ServerRecord::listOf, and read
 * back through the accessors. The cases run from key mapping and value conversion, through lists,
 * to the draw state, the clock text and the joined numbers. Each test builds its own records, so
 * order does not matter.
 */
#include "betting/Lottery10Model.h"
#include "betting/ResultModel.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// QJsonDocument accepts only an object or an array at the top level, so the text is wrapped in
// brackets and the first element taken out; that lets bare values such as null or 3 be parsed. A
// malformed literal raises no error here: it gives an empty array, and first() then yields an
// undefined value.
QJsonValue json(const char *text) { return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().first(); }

// Each key's value is its own name, so every field shows the key it was filled from.
template <typename Record>
Record filledWithKeyNames(const QStringList &keys)
{
    QJsonObject object;
    for (const QString &key : keys)
        object.insert(key, key);
    return Record::withDictionary(object);
}

// The trailing comma turns the expanded field list into the elements of a QStringList initializer.
#define FIELD_NAME(name) QStringLiteral(#name),
// Expands to checks on a local variable that must be called record.
#define EXPECT_FIELD_HOLDS_ITS_KEY(name) EXPECT_EQ(record.name(), QStringLiteral(#name));

}  // namespace

// The same field macro supplies the keys and the checks, so a field added to the list is covered
// here without an edit. A field filled from another key would show that other key's name.
TEST(ServerRecordsTest, EveryFieldIsFilledFromTheKeyOfItsOwnName)
{
    {
        const Lottery10Model record = filledWithKeyNames<Lottery10Model>({LOTTERY10_MODEL_FIELDS(FIELD_NAME)});
        LOTTERY10_MODEL_FIELDS(EXPECT_FIELD_HOLDS_ITS_KEY)
    }
    {
        const ResultModel record = filledWithKeyNames<ResultModel>({RESULT_MODEL_FIELDS(FIELD_NAME)});
        RESULT_MODEL_FIELDS(EXPECT_FIELD_HOLDS_ITS_KEY)
    }
}

TEST(ServerRecordsTest, ValuesOfEveryKindBecomeTextAndOddOnesLeaveTheFieldEmpty)
{
    // Whole numbers lose their decimals (1.0 reads as "1"), true reads as "1", and null, arrays
    // and objects read as empty. Neither "id" nor "ID" matches the key Id.
    const Lottery10Model draw = Lottery10Model::withDictionary(json(R"({
        "id": "7", "ID": 8, "Issue": 2019001, "Status": 4, "SumValue": "13", "LotteryId": 1.0,
        "Bonus_Money": 19.6, "RealResult": null, "RealWin": ["大"], "Result": {"a": 1},
        "Result_Time": true, "Extra": "ignored"})"));
    EXPECT_EQ(draw.Id(), QString()) << "only the exact key fills a field";
    EXPECT_EQ(draw.Issue(), QStringLiteral("2019001"));
    EXPECT_EQ(draw.Status(), QStringLiteral("4"));
    EXPECT_EQ(draw.SumValue(), QStringLiteral("13"));
    EXPECT_EQ(draw.LotteryId(), QStringLiteral("1"));
    EXPECT_EQ(draw.Bonus_Money(), QStringLiteral("19.6"));
    EXPECT_EQ(draw.RealResult(), QString());
    EXPECT_EQ(draw.RealWin(), QString());
    EXPECT_EQ(draw.Result(), QString());
    EXPECT_EQ(draw.Result_Time(), QStringLiteral("1"));
    EXPECT_EQ(draw.Start_Time(), QString()) << "absent";

    // A value that is not an object still gives a record, with Issue empty. An array is not
    // searched for an object inside it, as the last case shows.
    for (const char *notAnObject : {"null", "3", R"("draw")", "[]", R"([{"Issue": "1"}])"}) {
        SCOPED_TRACE(notAnObject);
        EXPECT_EQ(Lottery10Model::withDictionary(json(notAnObject)).Issue(), QString());
        EXPECT_EQ(ResultModel::withDictionary(json(notAnObject)).Issue(), QString());
    }
}

TEST(ServerRecordsTest, AListReplyGivesOneRecordPerObjectInOrder)
{
    // Of the six elements, 5, null and "x" are skipped, while {} counts as an object and gives a
    // record with an empty Issue, hence three records.
    const QList<ResultModel> records =
        ServerRecord::listOf<ResultModel>(json(R"([{"Issue": "1"}, 5, null, {"Issue": 2}, "x", {}])"));
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records.at(0).Issue(), QStringLiteral("1"));
    EXPECT_EQ(records.at(1).Issue(), QStringLiteral("2"));
    EXPECT_EQ(records.at(2).Issue(), QString());
    for (const char *notAList : {"null", R"({"Issue": "1"})", R"("[]")", "7"})
        EXPECT_TRUE(ServerRecord::listOf<ResultModel>(json(notAList)).isEmpty()) << notAList;
}

TEST(ServerRecordsTest, TheDrawStateThatTheRoomReads)
{
    struct Case {
        const char *draw;
        bool drawn;
        bool final;
        bool saleStopped;
    };
    // The three answers vary separately: Status 3 with numbers is drawn but not final, and 5
    // without numbers is final but not drawn. The status counts the same as a number or as text,
    // and "abc" or a missing one sets none of them.
    const Case cases[] = {
        {R"({"Status": 3, "RealResult": "3,5,8"})", true, false, false},
        {R"({"Status": 4, "RealResult": "3,5,8"})", true, true, false},
        {R"({"Status": "4", "RealResult": "3,5,8"})", true, true, false},
        {R"({"Status": 5})", false, true, false},
        {R"({"Status": "-1", "RealResult": ""})", false, false, true},
        {R"({"Status": -1, "RealResult": null})", false, false, true},
        {R"({"Status": "abc"})", false, false, false},
        {R"({})", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.draw);
        const Lottery10Model draw = Lottery10Model::withDictionary(json(c.draw));
        EXPECT_EQ(draw.isDrawn(), c.drawn);
        EXPECT_EQ(draw.isFinal(), c.final);
        EXPECT_EQ(draw.isSaleStopped(), c.saleStopped);
    }
}

TEST(ServerRecordsTest, ShortTimesAndDrawTextsReadSafely)
{
    // The clock is the hour and minute of the full time. "2017-05-02 21:3" is one character short
    // of them and gives an empty text, not a cut-off one.
    const QList<std::pair<const char *, const char *>> clocks{
        {"2017-05-02 21:35:00", "21:35"}, {"2017-05-02 21:35", "21:35"}, {"2017-05-02 21:3", ""},
        {"2017-05-02", ""},               {"", ""},
    };
    for (const auto &[time, clock] : clocks) {
        QJsonObject object{{"Result_Time", QString::fromUtf8(time)}};
        EXPECT_EQ(Lottery10Model::withDictionary(object).resultClock(), QString::fromUtf8(clock)) << time;
    }

    const Lottery10Model draw = Lottery10Model::withDictionary(QJsonObject{{"RealResult", "3,5,8"}});
    EXPECT_EQ(draw.numbersJoinedBy(QStringLiteral(" + ")), QStringLiteral("3 + 5 + 8"));
    EXPECT_EQ(draw.numbersJoinedBy(QStringLiteral("+")), QStringLiteral("3+5+8"));
    EXPECT_EQ(draw.RealResult(), QStringLiteral("3,5,8")) << "the record stays as filled";
    // No numbers give an empty text, and a single number comes back without a separator.
    EXPECT_EQ(Lottery10Model().numbersJoinedBy(QStringLiteral(" + ")), QString());
    EXPECT_EQ(Lottery10Model::withDictionary(QJsonObject{{"RealResult", "7"}}).numbersJoinedBy("+"), QStringLiteral("7"));
}
