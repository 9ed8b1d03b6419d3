/*
 * Checks how a chat message is built from a server history item, from a local dictionary and from
 * an archive, and how its picture address is formed. The three sources use different keys for the
 * same fields, so each case feeds one source and reads the result through the common getters.
 * Picture addresses depend on the host in AppState and on a port from the environment.
 */
#include "Common/MessageModel.h"

#include "Common/AppState.h"
#include "platform/core/KeyedArchive.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

class MessageModelTest : public ::testing::Test {
protected:
    // With a host already stored no pick is made from the host list, so the expected addresses
    // stay fixed.
    void SetUp() override { AppState::shared()->IP = QStringLiteral("127.0.0.1"); }
};

// Text that does not parse gives an empty object, so a typo in a literal shows up as empty fields
// rather than as a parse error.
QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

}  // namespace

TEST_F(MessageModelTest, FromAHistoryItem)
{
    const MessageModel model = MessageModel::initWithUrlModel(
        json(R"({"picurl": "/upload/face/7.png", "nickname": "老王", "body": "2019001@大@100@1@2.0@12",
                 "sendtime": 1546300800, "messagetype": 2, "roomid": "5", "memberid": 10002,
                 "user_name": "wang", "usergrade": null, "extra": "ignored"})"));
    // The relative picurl has been joined to the image base, unlike imageName in a local
    // dictionary, which is kept as given.
    EXPECT_EQ(model.messageFace(), QStringLiteral("http://127.0.0.1:8888/upload/face/7.png"));
    EXPECT_EQ(model.messageFrom(), QStringLiteral("老王"));
    EXPECT_EQ(model.messageContent(), QStringLiteral("2019001@大@100@1@2.0@12"));
    // Numbers in the JSON become plain digit strings; the same goes for messagetype and memberid
    // below.
    EXPECT_EQ(model.messageDate(), QStringLiteral("1546300800"));
    EXPECT_EQ(model.messageType(), QStringLiteral("2"));
    // The single messagetype value fills both messageType and type.
    EXPECT_EQ(model.type(), QStringLiteral("2"));
    EXPECT_EQ(model.roomID(), QStringLiteral("5"));
    // The item has no direction key: a history item gets "1" by itself.
    EXPECT_EQ(model.messagedirect(), QStringLiteral("1"));
    EXPECT_EQ(model.messageMemberID(), QStringLiteral("10002"));
    EXPECT_EQ(model.messageUser(), QStringLiteral("wang"));
    // A JSON null reads as an empty string, just like the absent recipient fields below.
    EXPECT_TRUE(model.userGrade().isEmpty());
    EXPECT_TRUE(model.messageTo().isEmpty());
    EXPECT_TRUE(model.messageCome().isEmpty());
    EXPECT_FALSE(model.person());
}

TEST_F(MessageModelTest, FromALocalDictionary)
{
    // The dictionary mixes value types: person is a bool and messagedirect an int, which must
    // still come out as the string "1".
    const MessageModel text = MessageModel::initWithModel({{QStringLiteral("type"), QStringLiteral("1")},
                                                           {QStringLiteral("imageName"), QStringLiteral("logo.png")},
                                                           {QStringLiteral("desc"), QStringLiteral("你好")},
                                                           {QStringLiteral("time"), QStringLiteral("1546300800")},
                                                           {QStringLiteral("person"), true},
                                                           {QStringLiteral("messagedirect"), 1},
                                                           {QStringLiteral("name"), QStringLiteral("我")},
                                                           {QStringLiteral("memberid"), QStringLiteral("10001")},
                                                           {QStringLiteral("user_name"), QStringLiteral("trial01")}});
    EXPECT_EQ(text.messageType(), QStringLiteral("1"));
    EXPECT_EQ(text.type(), QStringLiteral("1"));
    EXPECT_EQ(text.messageFace(), QStringLiteral("logo.png"));
    EXPECT_EQ(text.messageContent(), QStringLiteral("你好"));
    EXPECT_EQ(text.messageDate(), QStringLiteral("1546300800"));
    EXPECT_TRUE(text.person());
    EXPECT_EQ(text.messagedirect(), QStringLiteral("1"));
    EXPECT_EQ(text.messageFrom(), QStringLiteral("我"));
    EXPECT_EQ(text.messageMemberID(), QStringLiteral("10001"));
    EXPECT_EQ(text.messageUser(), QStringLiteral("trial01"));
    EXPECT_TRUE(text.roomID().isEmpty());

    // With only two keys given, the other fields must fall back to empty or false.
    const MessageModel welcome = MessageModel::initWithModel(
        {{QStringLiteral("type"), QStringLiteral("11")}, {QStringLiteral("usergrade"), QStringLiteral("3")}});
    EXPECT_EQ(welcome.messageType(), QStringLiteral("11"));
    EXPECT_EQ(welcome.type(), QStringLiteral("11"));
    EXPECT_EQ(welcome.userGrade(), QStringLiteral("3"));
    EXPECT_FALSE(welcome.person());
    EXPECT_EQ(welcome.description(), QStringLiteral("name-->>"));
}

TEST_F(MessageModelTest, ArchiveRoundTripKeepsTheTwelveStoredKeys)
{
    // Every field gets a value, so that one lost on the way through the archive shows as a
    // difference.
    MessageModel model = MessageModel::initWithModel({{QStringLiteral("type"), QStringLiteral("message")},
                                                      {QStringLiteral("imageName"), QStringLiteral("img_touxiang_moren")},
                                                      {QStringLiteral("desc"), QStringLiteral("在吗")},
                                                      {QStringLiteral("time"), QStringLiteral("1546300801")},
                                                      {QStringLiteral("person"), true},
                                                      {QStringLiteral("messagedirect"), QStringLiteral("2")},
                                                      {QStringLiteral("name"), QStringLiteral("测试")},
                                                      {QStringLiteral("to"), QStringLiteral("kefu01")},
                                                      {QStringLiteral("come"), QStringLiteral("guest")},
                                                      {QStringLiteral("roomID"), QStringLiteral("0")},
                                                      {QStringLiteral("usergrade"), QStringLiteral("2")},
                                                      {QStringLiteral("memberid"), QStringLiteral("10001")},
                                                      {QStringLiteral("user_name"), QStringLiteral("trial01")}});
    const QVariantMap archive = model.encodeWithCoder();
    // QVariantMap returns its keys sorted by character code, which puts messageType before
    // messagedirect because capital T sorts ahead of small d. The model was given memberid and
    // user_name as well, but neither is stored.
    EXPECT_EQ(archive.keys(), (QStringList{"come", "desc", "imageName", "messageType", "messagedirect", "name",
                                           "person", "roomID", "time", "to", "type", "usergrade"}));
    // Going through the archived form also checks that the value types survive, the bool in person
    // among them. The result is optional and must be checked before it is dereferenced.
    const std::optional<QVariantMap> stored = KeyedArchive::unarchive(KeyedArchive::archive(archive));
    ASSERT_TRUE(stored);
    const MessageModel restored = MessageModel::initWithCoder(*stored);
    EXPECT_EQ(restored.messageFace(), model.messageFace());
    EXPECT_EQ(restored.messageFrom(), model.messageFrom());
    EXPECT_EQ(restored.messageTo(), model.messageTo());
    EXPECT_EQ(restored.messageCome(), model.messageCome());
    EXPECT_EQ(restored.messageContent(), model.messageContent());
    EXPECT_EQ(restored.messageDate(), model.messageDate());
    EXPECT_EQ(restored.messageType(), model.messageType());
    EXPECT_EQ(restored.type(), model.type());
    EXPECT_EQ(restored.messagedirect(), model.messagedirect());
    EXPECT_EQ(restored.roomID(), model.roomID());
    EXPECT_EQ(restored.userGrade(), model.userGrade());
    EXPECT_TRUE(restored.person());
    // The model had both values, but they are not among the stored keys, so a restored message
    // comes back without them.
    EXPECT_TRUE(restored.messageMemberID().isEmpty());
    EXPECT_TRUE(restored.messageUser().isEmpty());
}

TEST_F(MessageModelTest, PictureIsAPathOnTheImageBaseAndNowhereElse)
{
    const QString base = QStringLiteral("http://127.0.0.1:8888");
    // A relative path gets the base in front, with a slash added when it has none, and a null one
    // gives the bare base. That slash matters for a path starting with "@": without it the base
    // would be read as user info and the rest as the host. A full address is kept only when it
    // lies on the image base, port included; any other is replaced by the bare base.
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("/upload/1.png"), base + QStringLiteral("/upload/1.png")},
        {QStringLiteral("upload/1.png"), base + QStringLiteral("/upload/1.png")},
        {QString(), base},
        {QStringLiteral("@evil.example/x.png"), base + QStringLiteral("/@evil.example/x.png")},
        {QStringLiteral("http://evil.example/x.png"), base},
        {QStringLiteral("//evil.example/x.png"), base + QStringLiteral("//evil.example/x.png")},
        {QStringLiteral("http://127.0.0.1:8888/upload/2.png"), QStringLiteral("http://127.0.0.1:8888/upload/2.png")},
        {QStringLiteral("http://127.0.0.1:9999/upload/2.png"), base},
    };
    for (const auto &[picurl, address] : cases)
        EXPECT_EQ(MessageModel::pictureAddress(picurl), address) << qPrintable(picurl);
    // Parsing the result as a URL checks the host that a request would really go to, which
    // comparing strings alone does not show.
    for (const auto &[picurl, address] : cases)
        EXPECT_EQ(QUrl(MessageModel::pictureAddress(picurl)).host(), QStringLiteral("127.0.0.1")) << qPrintable(picurl);

    // The same picture on an image host that moved is on the new host.
    const QByteArray port = qgetenv("TAVORAN_IMAGE_PORT");
    // The port is read anew for each address, so the change takes effect at once within the same
    // process.
    qputenv("TAVORAN_IMAGE_PORT", "9999");
    EXPECT_EQ(MessageModel::pictureAddress(QStringLiteral("/upload/1.png")), QStringLiteral("http://127.0.0.1:9999/upload/1.png"));
    // The old port is no longer the image base, so this full address, kept as it was above, now
    // gives the bare base.
    EXPECT_EQ(MessageModel::pictureAddress(QStringLiteral("http://127.0.0.1:8888/upload/2.png")), QStringLiteral("http://127.0.0.1:9999"));
    // A null value means the variable was not set, which differs from set but empty, so it is
    // removed again instead of being written back. The checks above are EXPECTs, which do not
    // return early and so cannot skip this step.
    if (port.isNull())
        qunsetenv("TAVORAN_IMAGE_PORT");
    else
        qputenv("TAVORAN_IMAGE_PORT", port);
}
