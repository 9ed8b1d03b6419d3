/*
 * Checks, with no server, that the addresses and the form body AccountApi builds give back the
 * values put in, and that FieldPatterns accepts and cuts text at the right bounds. What was built
 * is parsed again and compared after full decoding, so the test holds to the meaning of a query
 * and not to its spelling. The member's fields sit in the shared UserManager, which outlives the
 * case and is therefore emptied at its end.
 */
#include "Common/UserManager.h"
#include "account/AccountApi.h"
#include "account/FieldPatterns.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

namespace {

// The query is taken still encoded, so that an escaped & inside a value is not read as a
// separator. Decoded first, the value a&b=c would fall apart into two items.
QUrlQuery queryOf(const QString &address) { return QUrlQuery(QUrl(address).query(QUrl::FullyEncoded)); }

}  // namespace

TEST(AccountApiTest, EveryValueComesBackAsGivenWhateverItHolds)
{
    UserManager::sharedUser()->setMemberid(QStringLiteral("1&2"));
    UserManager::sharedUser()->setGuid(QStringLiteral("g+/="));
    // "+%2B%" holds a real plus, a text that looks like an escape and a bare percent sign. "%1%2"
    // looks like the places QString::arg() fills, so a builder that chains arg() calls would put
    // one value inside another.
    for (const QString &value : {QStringLiteral("a&b=c"), QStringLiteral("+%2B%"), QStringLiteral(" 中文 😀"),
                                 QStringLiteral("%1%2"), QString()}) {
        SCOPED_TRACE(value.toStdString());
        const QList<std::pair<QString, QStringList>> addresses{
            {AccountApi::changePwd(value, value, value), {"oldpwd", "newpwd", "confirmpwd"}},
            {AccountApi::setPayPassword(value, value), {"password", "newpassword"}},
            {AccountApi::changePayPassword(value), {"password"}},
            {AccountApi::veriyCode(value), {"userphone"}},
            {AccountApi::changeMobile(value, value), {"mobile", "code"}},
            {AccountApi::veryPassword(value, value), {"user_name", "mobile"}},
            {AccountApi::findPassword(value, value, value, value), {"user_name", "mobile", "code", "newpassword"}},
        };
        for (const auto &[address, keys] : addresses) {
            const QUrlQuery query = queryOf(address);
            for (const QString &key : keys)
                EXPECT_EQ(query.queryItemValue(key, QUrl::FullyDecoded), value) << address.toStdString();
            // An address may name the member by memberid or by guid, and one with neither passes.
            // The key is also the field's name in UserManager, so one lookup serves both.
            const QString member = query.hasQueryItem(QStringLiteral("memberid")) ? QStringLiteral("memberid")
                                                                                  : QStringLiteral("guid");
            if (query.hasQueryItem(member))
                EXPECT_EQ(query.queryItemValue(member, QUrl::FullyDecoded),
                          UserManager::sharedUser()->value(member));
        }
        const QUrlQuery body(QString::fromLatin1(AccountApi::changeUserInfoBody(value, value)));
        EXPECT_EQ(body.queryItemValue(QStringLiteral("signature"), QUrl::FullyDecoded), value);
        EXPECT_EQ(body.queryItemValue(QStringLiteral("nick_name"), QUrl::FullyDecoded), value);
        // An unescaped & in either value would raise the count above three.
        EXPECT_EQ(body.queryItems().size(), 3);
    }
    EXPECT_EQ(queryOf(AccountApi::amountRecordList(3)).queryItemValue(QStringLiteral("page")), QStringLiteral("3"));
    UserManager::sharedUser()->setMemberid({});
    UserManager::sharedUser()->setGuid({});
}

TEST(AccountApiTest, FieldPatterns)
{
    // After the leading 1 the second digit may be 3, 4, 5, 7 or 8. The bar is tried because a
    // character class written as [3|4] would let it through.
    const QList<std::pair<QString, bool>> phones{
        {"13812345678", true},  {"14012345678", true},  {"15912345678", true},  {"17012345678", true},
        {"18812345678", true},  {"1|012345678", false}, {"12812345678", false}, {"16812345678", false},
        {"19812345678", false}, {"1381234567a", false}, {"1381234567", false},  {"138123456789", false},
        {"23812345678", false}, {"", false}};
    for (const auto &[number, valid] : phones)
        EXPECT_EQ(FieldPatterns::mobileNumber(number), valid) << number.toStdString();
    // The bounds are tried at 5, 6, 12 and 13 characters. The last two names begin with the Kelvin
    // sign and the long s, which Unicode case folding turns into k and s; a match that ignores
    // case that way would accept them.
    const QList<std::pair<QString, bool>> names{{"abc123", true},       {"ABCdef123456", true}, {"abc12", false},
                                                {"abcdefghi1234", false}, {"abc_123", false},     {"abc12中", false},
                                                {"\u212Aelvin1", false},   {"\u017Fecret1", false}};
    for (const auto &[name, valid] : names)
        EXPECT_EQ(FieldPatterns::sixToTwelveLettersOrDigits(name), valid) << name.toStdString();
    EXPECT_TRUE(FieldPatterns::digitsOnly(QStringLiteral("0123")));
    EXPECT_FALSE(FieldPatterns::digitsOnly(QStringLiteral("12a")));
    // The limit counts UTF-16 units and the emoji takes two. A cut at 3 would split the pair, so
    // the whole emoji goes; in the next line a cut at 4 falls just behind it.
    EXPECT_EQ(FieldPatterns::cutToUnits(QStringLiteral("ab😀"), 3), QStringLiteral("ab"));
    EXPECT_EQ(FieldPatterns::cutToUnits(QStringLiteral("ab😀c"), 4), QStringLiteral("ab😀"));
    EXPECT_EQ(FieldPatterns::cutToUnits(QStringLiteral("abc"), 5), QStringLiteral("abc"));
}
