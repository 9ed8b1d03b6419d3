#include "platform/core/PropertyList.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString fileWith(const QTemporaryDir &folder, const QByteArray &content)
{
    const QString path = folder.filePath(QStringLiteral("list.plist"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

}  // namespace

TEST(PropertyListTest, ReadsTheDictionaryAtTheTopWithEveryKindOfValue)
{
    QTemporaryDir folder;
    const QString path = fileWith(folder, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>[微笑]</key><string>smile</string>
  <key>count</key><integer>-12</integer>
  <key>ratio</key><real>2.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><string>a</string><integer>1</integer></array>
  <key>inner</key><dict><key>x</key><string></string></dict>
</dict>
</plist>
)");
    const std::optional<QVariantMap> map = PropertyList::readDictionary(path);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->value(QString::fromUtf8("[微笑]")), QVariant(QStringLiteral("smile")));
    EXPECT_EQ(map->value(QStringLiteral("count")), QVariant(qlonglong(-12)));
    EXPECT_EQ(map->value(QStringLiteral("ratio")), QVariant(2.5));
    EXPECT_EQ(map->value(QStringLiteral("on")), QVariant(true));
    EXPECT_EQ(map->value(QStringLiteral("off")), QVariant(false));
    EXPECT_EQ(map->value(QStringLiteral("list")), QVariant(QVariantList{QStringLiteral("a"), qlonglong(1)}));
    EXPECT_EQ(map->value(QStringLiteral("inner")), QVariant(QVariantMap{{QStringLiteral("x"), QString()}}));
    EXPECT_EQ(map->size(), 7);
}

TEST(PropertyListTest, AnythingButAReadableDictionaryGivesNone)
{
    const std::pair<const char *, QByteArray> cases[] = {
        {"not XML", "hello"},
        {"empty", ""},
        {"an array at the top", "<plist><array><string>a</string></array></plist>"},
        {"no plist element", "<dict><key>a</key><string>b</string></dict>"},
        {"a value without its key", "<plist><dict><string>b</string></dict></plist>"},
        {"a key without its value", "<plist><dict><key>a</key></dict></plist>"},
        {"an unknown value", "<plist><dict><key>a</key><date>2020</date></dict></plist>"},
        {"a number that is none", "<plist><dict><key>a</key><integer>x</integer></dict></plist>"},
        {"cut short", "<plist><dict><key>a</key><string>b</string></dict>"},
    };
    QTemporaryDir folder;
    for (const auto &[name, content] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PropertyList::readDictionary(fileWith(folder, content)));
    }
    EXPECT_FALSE(PropertyList::readDictionary(folder.filePath(QStringLiteral("missing.plist"))));
}
