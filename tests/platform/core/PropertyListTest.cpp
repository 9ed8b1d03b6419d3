/*
 * Feeds XML property lists to the parser, from memory and from a file, and checks the resulting
 * QVariant tree. Input that is malformed or missing has to give an invalid QVariant, not a partial
 * value.
 */
#include "platform/core/PropertyList.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Wraps the body in the XML declaration, the doctype and the plist element, so a case spells out
// just the value it is about.
QByteArray plist(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">"
        + body + "</plist>";
}

}  // namespace

TEST(PropertyList, ReadsEveryKindOfValueNested)
{
    const QVariant value = PropertyList::parse(plist(R"(
        <array>
          <dict>
            <key>name</key><string>元宝 &amp; 礼盒</string>
            <key>count</key><integer>-12</integer>
            <key>price</key><real>8.5</real>
            <key>on</key><true/>
            <key>off</key><false/>
            <key>when</key><date>2017-11-01T08:30:00Z</date>
            <key>bytes</key><data>aGk=</data>
            <key>empty</key><dict/>
            <key>list</key><array><string>a</string><string></string></array>
          </dict>
          <string>second</string>
        </array>)"));
    ASSERT_EQ(value.typeId(), QMetaType::QVariantList);
    const QVariantList list = value.toList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(1).toString(), QStringLiteral("second"));
    const QVariantMap item = list.at(0).toMap();
    EXPECT_EQ(item.value("name").toString(), QStringLiteral("元宝 & 礼盒"));
    // The type is checked as well as the value, since toLongLong() would also convert the text
    // "-12".
    EXPECT_EQ(item.value("count").typeId(), QMetaType::LongLong);
    EXPECT_EQ(item.value("count").toLongLong(), -12);
    EXPECT_EQ(item.value("price").toDouble(), 8.5);
    EXPECT_EQ(item.value("on").typeId(), QMetaType::Bool);
    EXPECT_TRUE(item.value("on").toBool());
    EXPECT_FALSE(item.value("off").toBool());
    // The trailing Z means UTC, so the expected time is built in UTC and does not depend on the
    // machine's time zone.
    EXPECT_EQ(item.value("when").toDateTime(), QDateTime(QDate(2017, 11, 1), QTime(8, 30), Qt::UTC));
    // aGk= is Base64 for the two bytes "hi".
    EXPECT_EQ(item.value("bytes").toByteArray(), QByteArray("hi"));
    // toMap() gives an empty map for an invalid value too, so the type is what shows that an empty
    // dict was read.
    EXPECT_EQ(item.value("empty").typeId(), QMetaType::QVariantMap);
    EXPECT_TRUE(item.value("empty").toMap().isEmpty());
    // The empty string element keeps its place in the list; QString() compares equal to it whether
    // it was read as null or as empty.
    EXPECT_EQ(item.value("list").toList(), (QVariantList{QStringLiteral("a"), QString()}));
}

TEST(PropertyList, AnythingButAWellFormedListIsInvalid)
{
    // Each case breaks one rule. In "cut off", chopping 8 characters removes the closing plist
    // tag, and the array before it is still open.
    const struct {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"empty", ""},
        {"not a plist", "<html><body/></html>"},
        {"no value", plist("")},
        {"cut off", plist("<array><string>a</string>").chopped(8)},
        {"a key without a value", plist("<dict><key>a</key></dict>")},
        {"a value without a key", plist("<dict><string>a</string></dict>")},
        {"an unknown element", plist("<array><colour>red</colour></array>")},
        {"an integer that is not one", plist("<integer>12a</integer>")},
        {"a date that is not one", plist("<date>soon</date>")},
        {"two top-level values", plist("<string>a</string><string>b</string>")},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(PropertyList::parse(c.data).isValid()) << c.what;
}

TEST(PropertyList, ReadsAFileAndAMissingOneIsInvalid)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.plist"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(plist("<dict><key>k</key><string>v</string></dict>"));
    // Closing writes out what is buffered, so the read by path below sees the whole list.
    file.close();
    EXPECT_EQ(PropertyList::read(path).toMap().value("k").toString(), QStringLiteral("v"));
    EXPECT_FALSE(PropertyList::read(folder.filePath(QStringLiteral("gone.plist"))).isValid());
}
