/*
 * Builds sample messages for the chat kit: a message, a model around one, and the ext objects that
 * give a message its special content. The ext builders return plain JSON, which is passed as ext
 * to message or model; model makes its message by calling message. Nothing is kept between calls,
 * so the same arguments give the same content again.
 */
#include "tests/platform/chatkit/ChatKitFixtures.h"

#include <QJsonArray>

namespace chatkit_fixtures {

// Fills in duration, address, file name and length whatever the kind, so one function serves them
// all. The id is made of kind and direction only: kind 3 gives m-3-1 when sent and m-3-0 when
// received, so two messages alike in both share an id.
CustomerServiceMessage message(int bodyKind, bool sent, const QJsonObject &ext, const QString &text)
{
    CustomerServiceMessage m;
    m.messageId = QStringLiteral("m-%1-%2").arg(bodyKind).arg(sent);
    m.direction = sent ? CustomerServiceMessage::Direction::Send : CustomerServiceMessage::Direction::Receive;
    m.body.kind = bodyKind;
    // An empty text selects the default greeting, so a message with no text cannot be had through
    // this parameter.
    m.body.text = text.isEmpty() ? QStringLiteral("你好，请问有什么可以帮您？") : text;
    m.body.duration = 12;
    m.body.address = QStringLiteral("深圳市南山区科技园");
    m.body.displayName = QStringLiteral("说明书.pdf");
    m.body.fileLength = 245760;
    m.ext = ext;
    return m;
}

// The avatar is the same for sent and received messages.
MessageModelPtr model(int bodyKind, bool sent, const QJsonObject &ext, const QString &text)
{
    auto result = std::make_shared<ChatMessageModel>(message(bodyKind, sent, ext, text));
    result->failImageName = QStringLiteral("imageDownloadFail");
    result->avatarImage = QStringLiteral("img_touxiang_moren_vip");
    return result;
}

QJsonObject trackExt()
{
    return {{"msgtype", QJsonObject{{"track", QJsonObject{{"title", "我正在看"}, {"price", "¥ 128.00"},
                                                            {"desc", "28 期竞猜礼包"}, {"img_url", ""}}}}}};
}

QJsonObject orderExt()
{
    return {{"msgtype", QJsonObject{{"order", QJsonObject{{"order_title", "订单号 2026121501"}, {"title", "充值 100 元"},
                                                            {"price", "¥ 100.00"}, {"desc", "已支付"}}}}}};
}

// The choices come in one of two shapes, never both: objects with a name and an id under items, or
// bare strings under list.
QJsonObject menuExt(bool withItems)
{
    QJsonObject choice{{"title", "请选择您要咨询的问题"}};
    if (withItems)
        choice.insert("items", QJsonArray{QJsonObject{{"name", "充值问题"}, {"id", "m1"}},
                                          QJsonObject{{"name", "提现问题"}, {"id", "m2"}}});
    else
        choice.insert("list", QJsonArray{"转人工", "其他问题", "投诉建议"});
    return {{"msgtype", QJsonObject{{"choice", choice}}}};
}

QJsonObject invitationExt()
{
    return {{"weichat", QJsonObject{{"ctrlType", "inviteEnquiry"},
                                    {"ctrlArgs", QJsonObject{{"inviteId", "7"}, {"serviceSessionId", "s1"}}}}}};
}

QJsonObject formExt()
{
    return {{"type", "html/form"},
            {"msgtype", QJsonObject{{"html", QJsonObject{{"url", "http://desk.local/form"}, {"title", "留言表单"},
                                                          {"desc", "请留下您的联系方式"}}}}}};
}

// Titles count from 1 and addresses from 0, so the first article is number 1 with a link ending in
// a0. A count of 0 still gives the articles key, with an empty array.
QJsonObject articlesExt(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"title", QStringLiteral("活动公告 %1").arg(i + 1)}, {"url", QStringLiteral("http://desk.local/a%1").arg(i)}});
    return {{"msgtype", QJsonObject{{"articles", list}}}};
}

QJsonObject bigEmojiExt() { return {{"msgtype", QJsonObject{{"customMagicEmoji", QJsonObject{{"url", ""}}}}}}; }

QJsonObject transferExt(bool done)
{
    QJsonObject ext{{"weichat", QJsonObject{{"ctrlType", "TransferToKfHint"},
                                            {"ctrlArgs", QJsonObject{{"id", "t1"}, {"serviceSessionId", "s1"}}}}}};
    // While the transfer is not done the key is absent, not false.
    if (done)
        ext.insert("hasTransfer", true);
    return ext;
}

}  // namespace chatkit_fixtures
