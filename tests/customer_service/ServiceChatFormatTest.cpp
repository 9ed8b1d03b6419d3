// The client service chat's rows: where time rows stand and what a message
// row carries.
#include "customer_service/HDBaseMessageCell.h"
#include "customer_service/HDMessageViewController.h"
#include "platform/chatkit/MessageTimeCell.h"
#include "tests/platform/chatkit/ChatKitFixtures.h"

#include <gtest/gtest.h>

#include <QJsonObject>

using Message = CustomerServiceClient::Message;

namespace {

// Both time tests count from this instant in milliseconds. It is far below 2^53, so it passes
// through the double tag exactly and the tag can be compared without a tolerance.
constexpr qint64 kNoon = 1767585600000;  // 2026-01-05 12:00 GMT+8

Message at(qint64 ms)
{
    Message message = chatkit_fixtures::message(Message::Text, false);
    message.timestamp = ms;
    return message;
}

}  // namespace

TEST(ServiceChatRows, ATimeRowStandsBeforeTheFirstMessageAndPastSixtySecondsEitherWay)
{
    struct Case {
        const char *name;
        double tag;
        qint64 offsetMs;  // the message's time after the tag's
        bool timeRow;
    };
    // The gap counts by size, whatever its sign, and the limit itself gets no row: 60000 ms either
    // way adds none, 61000 ms does.
    const Case cases[] = {
        {"no time row yet", -1, 0, true},
        {"at the last time row", kNoon, 0, false},
        {"60 s later", kNoon, 60000, false},
        {"61 s later", kNoon, 61000, true},
        {"60 s older", kNoon, -60000, false},
        {"61 s older (a history page)", kNoon, -61000, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // formatMessages writes the new tag back through its argument, so each case passes a copy
        // and keeps c.tag for the check that an unneeded time row leaves it alone.
        double tag = c.tag;
        const qint64 time = kNoon + c.offsetMs;
        const QList<MessageRow> rows = HDMessageViewController::formatMessages({at(time)}, tag);
        // Must stop the test on a mismatch: the lines below read the first and last rows, which an
        // empty list doesn't have.
        ASSERT_EQ(rows.size(), c.timeRow ? 2 : 1);
        if (c.timeRow)
            EXPECT_EQ(std::get<QString>(rows.first()), MessageTimeCell::timeText(time));
        EXPECT_EQ(tag, c.timeRow ? double(time) : c.tag) << "the tag moves to the message that got the time row";
        EXPECT_EQ(std::get<MessageModelPtr>(rows.last())->message.timestamp, time);
    }
}

TEST(ServiceChatRows, TheTimeRowsOfAListFollowTheMessageThatLastGotOne)
{
    double tag = -1;
    // 0 and +50 s under one time row; +100 s gets one; +130 s under it; +200 s, 100 s after it, one more.
    const QList<MessageRow> rows = HDMessageViewController::formatMessages(
        {at(kNoon), at(kNoon + 50000), at(kNoon + 100000), at(kNoon + 130000), at(kNoon + 200000)}, tag);
    // The gap runs from the last time row, not from the previous message: +100 s is only 50 s
    // after its neighbour yet gets a row, while +130 s is 30 s past that row and gets none. Five
    // messages and three time rows make eight.
    QList<bool> isTime;
    for (const MessageRow &row : rows)
        isTime.append(std::holds_alternative<QString>(row));
    EXPECT_EQ(isTime, (QList<bool>{true, false, false, true, false, false, true, false}));
    EXPECT_EQ(tag, double(kNoon + 200000));
}

TEST(ServiceChatRows, AnAgentsAvatarAddressIsTakenAsItIsOrMadeHttps)
{
    struct Case {
        const char *name;
        QJsonObject ext;
        QString address;
    };
    // Takes a QJsonValue rather than a string so that a case can pass an explicit JSON null.
    const auto agent = [](const QJsonValue &avatar) {
        return QJsonObject{{"weichat", QJsonObject{{"agent", QJsonObject{{"avatar", avatar}}}}}};
    };
    const Case cases[] = {
        {"with its scheme", agent("http://h/a.png"), "http://h/a.png"},
        {"protocol-relative with a space", agent("//h/a b.png"), "https://h/a%20b.png"},
        {"null", agent(QJsonValue::Null), ""},
        {"no agent", QJsonObject{{"weichat", QJsonObject{}}}, ""},
        {"no ext", QJsonObject{}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MessageModelPtr model =
            HDMessageViewController::messageModel(chatkit_fixtures::message(Message::Text, false, c.ext, "hi"));
        EXPECT_EQ(model->avatarURLPath, c.address);
        // The built-in avatar image is expected in each case, even when there is an address.
        EXPECT_EQ(model->avatarImage, QString::fromLatin1(HDBaseMessageCell::memberAvatar));
        EXPECT_EQ(model->failImageName, QStringLiteral("imageDownloadFail"));
    }
}
