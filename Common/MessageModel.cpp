/*
 * Builds a chat message from a local dictionary, a reply item or an archive, and writes the
 * archive form. The dictionary and the archive share most keys, which fromStoredKeys() reads
 * before each builder adds its own. Only the reply builder sends the picture through
 * pictureAddress(), which holds it to the image host; the others take the stored text as it is.
 */
#include "Common/MessageModel.h"

#include "Common/GetIPUtil.h"
#include "platform/core/Strings.h"

#include <QHash>
#include <QUrl>

namespace {

// A local value as text; nothing when absent.
QString localText(const QVariantMap &dic, const QString &key)
{
    const QVariant value = dic.value(key);
    return value.isNull() ? QString() : value.toString();
}

// A reply value as text ("%@" of a number is its decimal text); nothing when absent or null.
QString replyText(const QJsonObject &item, const QString &key)
{
    return Strings::textForm(item.value(key));
}

}  // namespace

MessageModel MessageModel::initWithModel(const QVariantMap &dic)
{
    MessageModel model = fromStoredKeys(dic);
    // A local dictionary has one key for both type fields; the archive has one for each.
    model.m_messageType = localText(dic, QStringLiteral("type"));
    model.m_type = model.m_messageType;
    model.m_messageMemberID = localText(dic, QStringLiteral("memberid"));
    model.m_messageUser = localText(dic, QStringLiteral("user_name"));
    return model;
}

MessageModel MessageModel::initWithUrlModel(const QJsonObject &item)
{
    MessageModel model;
    model.m_messageFace = pictureAddress(replyText(item, QStringLiteral("picurl")));
    model.m_messageFrom = replyText(item, QStringLiteral("nickname"));
    model.m_messageContent = replyText(item, QStringLiteral("body"));
    model.m_messageDate = replyText(item, QStringLiteral("sendtime"));
    model.m_messageType = replyText(item, QStringLiteral("messagetype"));
    model.m_roomID = replyText(item, QStringLiteral("roomid"));
    model.m_type = model.m_messageType;
    // Not read from the reply: each history item gets "1". messageTo, messageCome and person keep
    // their defaults.
    model.m_messagedirect = QStringLiteral("1");
    model.m_messageMemberID = replyText(item, QStringLiteral("memberid"));
    model.m_messageUser = replyText(item, QStringLiteral("user_name"));
    model.m_userGrade = replyText(item, QStringLiteral("usergrade"));
    return model;
}

MessageModel MessageModel::initWithCoder(const QVariantMap &archive)
{
    MessageModel model = fromStoredKeys(archive);
    model.m_messageType = localText(archive, QStringLiteral("messageType"));
    model.m_type = localText(archive, QStringLiteral("type"));
    return model;
}

// The keys that a local dictionary and the archive share.
MessageModel MessageModel::fromStoredKeys(const QVariantMap &values)
{
    MessageModel model;
    model.m_messageFace = localText(values, QStringLiteral("imageName"));
    model.m_messageFrom = localText(values, QStringLiteral("name"));
    model.m_messageTo = localText(values, QStringLiteral("to"));
    model.m_messageCome = localText(values, QStringLiteral("come"));
    model.m_messageContent = localText(values, QStringLiteral("desc"));
    model.m_messageDate = localText(values, QStringLiteral("time"));
    model.m_roomID = localText(values, QStringLiteral("roomID"));
    // A missing key gives an invalid variant, which reads as false.
    model.m_person = values.value(QStringLiteral("person")).toBool();
    model.m_messagedirect = localText(values, QStringLiteral("messagedirect"));
    model.m_userGrade = localText(values, QStringLiteral("usergrade"));
    return model;
}

// The keys must stay those that fromStoredKeys() and initWithCoder() read: after a rename,
// archives already written would lose that field.
QVariantMap MessageModel::encodeWithCoder() const
{
    return {
        {QStringLiteral("imageName"), m_messageFace},
        {QStringLiteral("name"), m_messageFrom},
        {QStringLiteral("to"), m_messageTo},
        {QStringLiteral("come"), m_messageCome},
        {QStringLiteral("desc"), m_messageContent},
        {QStringLiteral("time"), m_messageDate},
        {QStringLiteral("messageType"), m_messageType},
        {QStringLiteral("person"), m_person},
        {QStringLiteral("type"), m_type},
        {QStringLiteral("messagedirect"), m_messagedirect},
        {QStringLiteral("roomID"), m_roomID},
        {QStringLiteral("usergrade"), m_userGrade},
    };
}

QString MessageModel::description() const { return QStringLiteral("name-->>%1").arg(m_messageContent); }

namespace {

// `picurl` on the image host `base`: a path there, or an address of that host; `base` for any other.
QString resolvedPictureAddress(const QString &base, const QString &picurl)
{
    const QUrl baseUrl(base);
    // Relative means without a scheme, so "//host/a.png" is joined to the base too. "a.png"
    // becomes base + "/a.png"; the slash keeps the text from running on into the base's host or
    // port.
    const bool relative = QUrl(picurl).isRelative();
    const QString address =
        relative ? base + (picurl.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + picurl : picurl;
    // The parsed parts are compared, not the text, since a host that merely begins like the base's
    // would pass a prefix test. port() is -1 when none is written, so an explicit ":80" does not
    // match a base without a port.
    const QUrl resolved(address);
    if (!resolved.isValid() || resolved.scheme() != baseUrl.scheme() || resolved.host() != baseUrl.host() ||
        resolved.port() != baseUrl.port() || !resolved.userInfo().isEmpty())
        return base;
    return address;
}

}  // namespace

QString MessageModel::pictureAddress(const QString &picurl)
{
    const QString base = GetIPUtil::getImgIP();
    if (picurl.isEmpty() || base.isEmpty())
        return base;
    // A room's messages name its members' few pictures again and again: each thread keeps the
    // addresses it made for the image host, a bounded number of short ones.
    constexpr qsizetype keptCount = 1024, keptLength = 256;
    // One table for each thread needs no lock.
    thread_local QString keptBase;
    thread_local QHash<QString, QString> kept;
    // The kept addresses were made for the old base, so a changed base empties the table before
    // the lookup.
    if (keptBase != base) {
        keptBase = base;
        kept.clear();
    }
    if (const auto found = kept.constFind(picurl); found != kept.cend())
        return *found;
    const QString address = resolvedPictureAddress(base, picurl);
    // A longer `picurl` is resolved anew at each call. A refused one is kept like the rest, with
    // the base as its address.
    if (picurl.size() <= keptLength) {
        // The whole table goes when the 1025th entry is due, so it never holds more than 1024.
        if (kept.size() >= keptCount)
            kept.clear();
        kept.insert(picurl, address);
    }
    return address;
}
