/*
 * Turns a grade text into a badge through three mappings that share one parser. The two bubble
 * mappings also share the pictures of grades 4 to 9 and differ only in what they give a grade
 * outside them.
 */
#include "chatroom/GradeBadges.h"

#include "platform/core/Strings.h"

#include <QJsonValue>

#include <optional>

namespace {

GradeBadge badgeImage(const char *name) { return {GradeBadge::Kind::Image, QString::fromLatin1(name)}; }

// The member-level pictures of grades 4 to 9 on chat bubbles; nothing otherwise.
std::optional<GradeBadge> bubbleLevelPicture(qint64 value)
{
    switch (value) {
    case 4: return badgeImage("img_huiyuanlv_huangtong");
    case 5: return badgeImage("img_huiyuanlv_baiyin");
    case 6: return badgeImage("img_huiyuanlv_huangjin");
    case 7: return badgeImage("img_huiyuanlv_baijin");
    case 8: return badgeImage("img_huiyuanlv_zuanshi");
    case 9: return badgeImage("img_huiyuanlv_zhizun");
    default: return std::nullopt;
    }
}

}  // namespace

qint64 gradeValue(const QString &grade) { return Strings::integerValue(QJsonValue(grade)); }

GradeBadge ownMessageBadge(const QString &grade)
{
    const qint64 value = gradeValue(grade);
    if (value == 0 || value == 1)
        return {};
    // Grades such as 2, 3 or 10 keep the badge's space: "3" gives Empty, while "1" has already
    // returned Hidden above.
    return bubbleLevelPicture(value).value_or(GradeBadge{GradeBadge::Kind::Empty, {}});
}

GradeBadge otherMessageBadge(const QString &grade)
{
    const qint64 value = gradeValue(grade);
    if (value == 0 || value == 1)
        return {};
    // The same leftover grades fall back to the picture of grade 8 here, so "3" looks like "8".
    return bubbleLevelPicture(value).value_or(badgeImage("img_huiyuanlv_zuanshi"));
}

GradeBadge welcomeBadge(const QString &grade)
{
    // Grade 1 takes the picture of grade 4 here, although the bubbles hide it; 0, 2, 3 and
    // anything past 9 give a Hidden badge.
    switch (gradeValue(grade)) {
    case 1:
    case 4: return badgeImage("img_hy_huangtong");
    case 5: return badgeImage("img_hy_baiyin");
    case 6: return badgeImage("img_hy_huangjin");
    case 7: return {GradeBadge::Kind::Gif, QStringLiteral("img_baijin.gif")};
    case 8: return {GradeBadge::Kind::Gif, QStringLiteral("img_zuanshi.gif")};
    case 9: return {GradeBadge::Kind::Gif, QStringLiteral("img_zhizun.gif")};
    default: return {};
    }
}
