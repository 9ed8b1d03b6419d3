/*
 * Checks the rules behind the recharge screens as plain functions, with tables of input and
 * expected result and neither server nor window. For provider answers, decide picks the kind of
 * action from payment id, resolve type and body, getErWeiMaUrl finds a picture address in HTML,
 * and logoQrCode splits a body into text, alert and picture. The address tests fix what may load
 * in the page, what may open outside it and how it is escaped. The rest covers amounts, channel
 * order, the notice's day and highlighting, and the pay type tables.
 */
#include "platform/net/HttpSession.h"
#include "tests/fixtures/RechargeReplies.h"
#include "wallet/PayTypes.h"
#include "wallet/ProviderReply.h"
#include "wallet/RechargeAmount.h"
#include "wallet/RechargeChannels.h"
#include "wallet/RechargeNotice.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <limits>

using Kind = ProviderReply::Action::Kind;

namespace {

// Each prefix has its own host, so the address found shows which one matched.
const ProviderReply::Prefixes prefixes{QStringLiteral("http://a.test/MakeQRCode.aspx"),
                                       QStringLiteral("http://b.test/share/qrcode"), QStringLiteral("http://c.test/qr.aspx")};

// A failed answer keeps its body beside the failure, so the rows can tell whether the failure or
// the body decides.
HttpBytesReply answer(const QByteArray &body, bool failed = false)
{
    HttpBytesReply reply{body, std::nullopt};
    if (failed)
        reply.failure = HttpFailure{502, QStringLiteral("HTTP status 502")};
    return reply;
}

}  // namespace

TEST(ProviderReplyTest, TheAnswerIsReadByFixedPaymentIdsFirstAndOtherwiseByResolveType)
{
    // Ids 12, 16 and 17 override the resolve type: "x" with resolve 5 is a code for id 16 but
    // would be an address to open for id 20. A failed "busy" with resolve 1 becomes an empty
    // picture address, so an error text is not drawn as a code. For resolve 3, the bare PNG
    // signature and "GIF89a" are refused because they hold no picture that decodes.
    struct Case {
        int paymentId;
        int resolve;
        HttpBytesReply reply;
        Kind kind;
        QString text;
    } cases[] = {
        {20, 1, answer({}), Kind::Unusable, {}},
        {20, 1, answer({}, true), Kind::Unusable, {}},
        {20, 1, answer("\xff\xfe\x00"), Kind::Unusable, {}},
        {20, 1, answer("busy", true), Kind::ImageAddress, {}},
        {12, 1, answer("(null)"), Kind::ImageAddress, {}},
        {12, 2, answer("{}"), Kind::QrCode, QStringLiteral("{}")},
        {16, 5, answer("x"), Kind::QrCode, QStringLiteral("x")},
        {6, 1, answer("<img src=\"http://a.test/MakeQRCode.aspx?d=1\">"), Kind::ImageAddress,
         QStringLiteral("http://a.test/MakeQRCode.aspx?d=1")},
        {9, 1, answer("no address"), Kind::ImageAddress, {}},
        {17, 5, answer("http://img.test/qr.png"), Kind::ImageAddress, QStringLiteral("http://img.test/qr.png")},
        {17, 2, answer("file:///tmp/qr.png"), Kind::Unusable, {}},
        {17, 2, answer("file://localhost/tmp/qr.png"), Kind::Unusable, {}},
        {20, 1, answer("weixin://pay"), Kind::QrCode, QStringLiteral("weixin://pay")},
        {20, 2, answer("http://img.test/qr.png"), Kind::ImageAddress, QStringLiteral("http://img.test/qr.png")},
        {20, 2, answer("https://img.test/qr.png"), Kind::ImageAddress, QStringLiteral("https://img.test/qr.png")},
        {20, 2, answer("file:///tmp/qr.png"), Kind::Unusable, {}},
        {20, 2, answer("qrc:/images/back.png"), Kind::Unusable, {}},
        {20, 2, answer("/tmp/qr.png"), Kind::Unusable, {}},
        {20, 3, answer(recharge_replies::picture()), Kind::ImageData, {}},
        {20, 3, answer("GIF89a"), Kind::Unusable, {}},
        {20, 3, answer("\x89PNG\r\n\x1a\n"), Kind::Unusable, {}},
        {20, 3, answer({}), Kind::Unusable, {}},
        {20, 3, answer({}, true), Kind::Unusable, {}},
        {20, 3, answer(recharge_replies::picture(), true), Kind::Unusable, {}},
        {20, 4, answer("https://pay.test/p"), Kind::ProviderPage, QStringLiteral("https://pay.test/p")},
        {20, 5, answer("alipay://x"), Kind::OpenAddress, QStringLiteral("alipay://x")},
        {20, 0, answer("x"), Kind::Unsupported, QStringLiteral("x")},
        {20, 6, answer("x"), Kind::Unsupported, QStringLiteral("x")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("id %1, resolve %2, %3").arg(c.paymentId).arg(c.resolve).arg(QString::fromUtf8(c.reply.body)).toStdString());
        const ProviderReply::Action action = ProviderReply::decide(c.paymentId, c.resolve, c.reply, prefixes);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.text, c.text);
        // The picture must be there for ImageData and for no other kind.
        EXPECT_EQ(!action.image.isNull(), c.kind == Kind::ImageData);
    }
}

// Which prefixes count, and which quote ends the address, depend on the payment id.
TEST(ProviderReplyTest, TheHtmlSearchTakesTheLastPrefixedHttpAddressAndCutsItAtTheIdsQuote)
{
    // The first row has two matches and the later, n=2, wins; in the id 10 row the address after
    // the match has no known prefix and is passed over. Id 9 ends at a single quote, so in the
    // double-quoted row the address keeps the quote and stops before the space. An https address
    // is not found, and no match gives an empty text.
    struct Case {
        int paymentId;
        QString html;
        QString found;
    } cases[] = {
        {6, "<img src=\"http://a.test/MakeQRCode.aspx?n=1\"> <img src=\"http://a.test/MakeQRCode.aspx?n=2\">",
         "http://a.test/MakeQRCode.aspx?n=2"},
        {7, "<img src=\"https://a.test/MakeQRCode.aspx?n=1\">", ""},
        {6, "<img src=\"http://b.test/share/qrcode?n=1\">", ""},
        {9, "<img src='http://b.test/share/qrcode?n=1'>", "http://b.test/share/qrcode?n=1"},
        {10, "<img src='http://c.test/qr.aspx?n=1'/> http://other.test/x", "http://c.test/qr.aspx?n=1"},
        {9, "<img src=\"http://c.test/qr.aspx?n=1\" alt=x>", "http://c.test/qr.aspx?n=1\""},
        {9, "<img src=\"http://a.test/MakeQRCode.aspx?n=1\">", ""},
        {6, "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProviderReply::getErWeiMaUrl(c.html, c.paymentId, prefixes), c.found) << c.paymentId << " " << c.html.toStdString();
}

TEST(ProviderReplyTest, QrRepliesGiveTheTextToDrawTheirRefusalsAndTheBase64Picture)
{
    const QByteArray png = recharge_replies::picture();
    // No alert and an empty alert differ: "not json" gives a content and an alert that are both
    // present but empty, while std::nullopt means there is none. A refusal need not drop the text:
    // id 13 with code 0 has both. Id 16 gives a picture or an alert and no content.
    struct Case {
        int paymentId;
        QByteArray body;
        std::optional<QString> content;
        std::optional<QString> alert;
        bool picture;
    } cases[] = {
        {12, "{\"code\":1,\"r_data\":\"weixin://a\",\"msg\":\"\"}", QStringLiteral("weixin://a"), std::nullopt, false},
        {13, "{\"code\":0,\"r_data\":\"weixin://a\",\"msg\":\"维护中\"}", QStringLiteral("weixin://a"), QStringLiteral("维护中"), false},
        {12, "not json", QString(), QString(), false},
        {14, "err", QStringLiteral("err"), QStringLiteral("获取二维码错误"), false},
        {15, "weixin://long", QStringLiteral("weixin://long"), std::nullopt, false},
        {16, "no picture here", std::nullopt, QStringLiteral("获取二维码错误"), false},
        {16, "data:image/png;base64," + png.toBase64(), std::nullopt, std::nullopt, true},
        {16, "data:image/png;base64," + QByteArray("not a picture").toBase64(), std::nullopt, QStringLiteral("获取二维码错误"), false},
        {20, "weixin://b", QStringLiteral("weixin://b"), std::nullopt, false},
    };
    for (const Case &c : cases) {
        // Cuts the body to 30 bytes, as the base64 rows would flood the trace.
        SCOPED_TRACE(QStringLiteral("id %1: %2").arg(c.paymentId).arg(QString::fromUtf8(c.body.left(30))).toStdString());
        const ProviderReply::QrPayload payload = ProviderReply::logoQrCode(c.paymentId, c.body);
        EXPECT_EQ(payload.content, c.content);
        EXPECT_EQ(payload.alert, c.alert);
        // The optional holds a value exactly when id 16 has no alert; the next check makes sure
        // that the picture in it is a real one.
        EXPECT_EQ(payload.image.has_value(), c.paymentId == 16 && !c.alert);
        EXPECT_EQ(payload.image && !payload.image->isNull(), c.picture);
    }
}

// Each address is put to both questions. Wallet schemes may open but not load; file, script,
// telephone and unknown schemes may do neither.
TEST(ProviderReplyTest, OnlyWebAddressesLoadAndOnlyWebAndWalletAddressesOpen)
{
    // The scheme is matched without regard to case, as "HTTPS" passes, but a scheme alone is not
    // enough: "http:" without a host fails both.
    struct Case {
        QString text;
        bool loads;
        bool opens;
    } cases[] = {
        {"http://pay.test/a", true, true},   {"HTTPS://pay.test/a", true, true}, {"file:///etc/passwd", false, false},
        {"file:/tmp/x.html", false, false},  {"javascript:alert(1)", false, false}, {"tel:123", false, false},
        {"alipay://platformapi", false, true}, {"weixin://wxpay", false, true},   {"mqq://pay", false, true},
        {"wangyin://pay", false, true},      {"bwapp://pay", false, true},       {"chsp.widget://pay", false, true},
        {"unknown-app://pay", false, false}, {"http:", false, false},             {"not an address", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ProviderReply::isWebAddress(c.text), c.loads) << c.text.toStdString();
        EXPECT_EQ(ProviderReply::mayOpen(c.text), c.opens) << c.text.toStdString();
    }
}

TEST(ProviderReplyTest, ThePaymentAddressIsEscapedOnceAndItsEscapesStay)
{
    // "%2B" stays as it is and does not become "%252B", whereas the bare "%" in "rate=5%" has no
    // hex digits after it and becomes "%25". Each Chinese character turns into its three UTF-8
    // bytes, so 充 gives %E5%85%85.
    const QString cases[][2] = {
        {"http://pay.test/p?a=1&b=2", "http://pay.test/p?a=1&b=2"},
        {"http://pay.test/p?name=充值 1", "http://pay.test/p?name=%E5%85%85%E5%80%BC%201"},
        {"http://pay.test/p?sign=ab%2Bcd%3D", "http://pay.test/p?sign=ab%2Bcd%3D"},
        {"http://pay.test/p?rate=5%", "http://pay.test/p?rate=5%25"},
        {"http://pay.test/p?q=\"x\"|{y}", "http://pay.test/p?q=%22x%22%7C%7By%7D"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProviderReply::escapedAddress(c[0]), c[1]);
}

// An empty toast means the amount passed; with any toast the amount is 0.
TEST(RechargeAmountTest, OnlyDigitsAboveZeroWithinTheLimitsPassAndTheValueIsExact)
{
    // Signs, points, spaces and exponents are refused, not trimmed or rounded. 9999999999999999999
    // is too big for qint64 and must be told as above the maximum, not wrap round, while the
    // largest qint64 itself passes. 16777217 is 2^24 + 1, the first whole number a float cannot
    // hold, so it shows that the value does not go through one. A maximum of 0 refuses even 100.
    struct Case {
        QString text;
        qint64 min, max;
        bool offline;
        QString toast;
        qint64 amount;
    } cases[] = {
        {"", 100, 5000, false, "请输入存款金额", 0},
        {"0", 100, 5000, false, "请输入整数存款金额", 0},
        {"-5", 100, 5000, false, "请输入整数存款金额", 0},
        {"12.5", 1, 5000, false, "请输入整数存款金额", 0},
        {" 100", 100, 5000, false, "请输入整数存款金额", 0},
        {"1e3", 100, 5000, false, "请输入整数存款金额", 0},
        {"000", 100, 5000, false, "请输入整数存款金额", 0},
        {"99", 100, 5000, false, "充值金额最低100元", 0},
        {"5001", 100, 5000, false, "充值金额最高5000元", 0},
        {"100", 0, 0, false, "充值金额最高0元", 0},
        {"99999999999999999999999", 1, 999999999, false, "充值金额最高999999999元", 0},
        {"9999999999999999999", 1, std::numeric_limits<qint64>::max(), false, "充值金额最高9223372036854775807元", 0},
        {"9223372036854775807", 1, std::numeric_limits<qint64>::max(), false, "", std::numeric_limits<qint64>::max()},
        {"100", 100, 5000, true, "无网络，无法支付", 0},
        {"100", 100, 5000, false, "", 100},
        {"5000", 100, 5000, false, "", 5000},
        {"00100", 100, 5000, false, "", 100},
        {"123456789", 1, 999999999, false, "", 123456789},
        {"16777217", 1, 999999999, false, "", 16777217},
    };
    for (const Case &c : cases) {
        const RechargeAmount::Check checked = RechargeAmount::check(c.text, c.min, c.max, c.offline);
        EXPECT_EQ(checked.toast, c.toast) << c.text.toStdString();
        EXPECT_EQ(checked.amount, c.amount) << c.text.toStdString();
    }
    // Cuts to as many characters as the limit has digits: 5000 has four, so "50000" becomes
    // "5000", and 0 has one, so "12" becomes "1".
    EXPECT_EQ(RechargeAmount::lengthCapped(QStringLiteral("50000"), 5000), QStringLiteral("5000"));
    EXPECT_EQ(RechargeAmount::lengthCapped(QStringLiteral("12"), 0), QStringLiteral("1"));
    EXPECT_EQ(RechargeAmount::lengthCapped(QStringLiteral("123"), 5000), QStringLiteral("123"));
}

TEST(RechargeChannelsTest, OnlineChannelsSortByTheirKeyAsANumberKeepingEqualKeysInOrderAndStayAligned)
{
    // Most fields are derived from the id, so an entry out of step shows: id 3 must have 30, "c3",
    // 300 and "r3" at the same index in each array.
    const auto channel = [](int type, int id, const QJsonValue &key) {
        return QJsonObject{{"type", type}, {"id", id}, {"title", QStringLiteral("c%1").arg(id)}, {"IsSdkEffective", id * 10},
                           {"KfPartnerID", key}, {"max_paymoney", id * 100}, {"min_paymoney", id}, {"ResolveType", id % 5},
                           {"PaymentRemark", QStringLiteral("r%1").arg(id)}, {"PayType", id % 7 + 1}};
    };
    // Type 2 is online, which leaves ids 1, 3, 4 and 6. The bare 7 at the end is not an object and
    // tests that such an entry is kept as an empty place.
    const RechargeChannels channels = RechargeChannels::fromResult(
        {channel(2, 1, "10"), channel(1, 2, 1), channel(2, 3, 9), channel(2, 4, "9"), channel(3, 5, 0), channel(2, 6, "abc"),
         QJsonValue(7)});
    // The keys count as 0 for "abc", 9 for both 9 and "9", and 10 for "10", which gives 6, 3, 4,
    // 1. Compared as text, "10" would come before "9"; ids 3 and 4 have equal keys and stay in
    // their given order.
    EXPECT_EQ(channels.type1Arr, (QJsonArray{6, 3, 4, 1}));
    EXPECT_EQ(channels.type1Pay, (QJsonArray{60, 30, 40, 10}));
    EXPECT_EQ(channels.type1Name, (QJsonArray{"c6", "c3", "c4", "c1"}));
    EXPECT_EQ(channels.maxArr, (QJsonArray{600, 300, 400, 100}));
    EXPECT_EQ(channels.strArr, (QJsonArray{"r6", "r3", "r4", "r1"}));
    // Ids 2 and 5 give pay types 2 % 7 + 1 = 3 and 5 % 7 + 1 = 6, and the entry that is no channel
    // gives null, so the offline arrays keep the same length.
    EXPECT_EQ(channels.typeNew2, (QJsonArray{3, 6, QJsonValue()})) << "other types, and what is not a channel, are offline";
    EXPECT_EQ(channels.type2Arr.size(), 3);
}

TEST(RechargeNoticeTest, TheDayStampTurnsAtMidnightInGmt8WhereverTheDeviceIs)
{
    // 15:59:59 UTC is 23:59:59 in GMT+8, so the next second starts the 16th there while UTC is
    // still on the 15th.
    const QDateTime before(QDate(2026, 12, 15), QTime(15, 59, 59), QTimeZone(0));
    const QDateTime after = before.addSecs(1);
    // The stamp is the start of the GMT+8 day in epoch seconds, so neighbouring days differ by
    // 86400.
    EXPECT_EQ(RechargeNotice::dayStamp(before), QDateTime(QDate(2026, 12, 15), QTime(0, 0), QTimeZone(8 * 3600)).toSecsSinceEpoch());
    EXPECT_EQ(RechargeNotice::dayStamp(after) - RechargeNotice::dayStamp(before), 86400);
    // The same instant told in another time zone must give the same stamp.
    EXPECT_EQ(RechargeNotice::dayStamp(after.toTimeZone(QTimeZone("America/Los_Angeles"))), RechargeNotice::dayStamp(after));
}

TEST(RechargeNoticeTest, TheRateBeforeTheFirstAndLastPercentIsColouredAndANearStartIsClamped)
{
    // A range is start and length. In "赠送费率1.5%" the sign is at index 7 and {4, 4} covers "1.5%";
    // without a point, as in "5%", two characters are coloured. Near the start there may be too
    // few characters before the sign: ".5%起" gives {0, 3} and "%起" gives {0, 1}, so the start
    // stops at 0 and the length shrinks with it.
    struct Case {
        QString text;
        QList<TextRange> coloured;
    } cases[] = {
        {"赠送费率1.5%", {{4, 4}}},
        {"额外赠送现金5%", {{6, 2}}},
        {"没有百分号", {}},
        {"首充3%,再充1.2%", {{2, 2}, {7, 4}}},
        {"%起", {{0, 1}}},
        {"5%起", {{0, 2}}},
        {".5%起", {{0, 3}}},
        {"1.5%起", {{0, 4}}},
        {"赠1.5%起", {{1, 4}}},
    };
    for (const Case &c : cases) {
        const AttributedString shown = RechargeNotice::highlighted(c.text);
        EXPECT_EQ(shown.rangesOf(TextAttribute::ForegroundColor), c.coloured) << c.text.toStdString();
        // The line spacing covers the whole text, also where there is no percent sign to colour.
        EXPECT_EQ(shown.rangesOf(TextAttribute::LineSpacing), (QList<TextRange>{{0, c.text.size()}}));
        EXPECT_EQ(shown.string(), c.text);
    }
}

TEST(PayTypesTest, KindsOutsideOneToSevenHaveNoNameIconOrWallet)
{
    EXPECT_EQ(PayTypes::channelName(2), QStringLiteral("支付宝"));
    EXPECT_EQ(PayTypes::walletScheme(7), QStringLiteral("chsp.widget:"));
    // 0 and 8 lie just outside the range on either side and -1 is negative; each must give empty
    // texts, not an index out of range.
    for (const int kind : {0, 8, -1}) {
        EXPECT_TRUE(PayTypes::channelName(kind).isEmpty());
        EXPECT_TRUE(PayTypes::icon(kind).isEmpty());
        EXPECT_TRUE(PayTypes::walletScheme(kind).isEmpty());
    }
    // Kind 1 is within the range and still has no wallet scheme, so callers must expect an empty
    // one for valid kinds too.
    EXPECT_TRUE(PayTypes::walletScheme(1).isEmpty());
    EXPECT_EQ(PayTypes::xianxiaImgArr().size(), 7);
}
