/*
 * Writes a small table, points LocalizedStrings at it and looks up keys with and without a usable
 * text. The table file is a setting of the whole process, so the test clears it at the end and
 * later lookups do not read this table.
 */
#include "platform/core/LocalizedStrings.h"

#include "platform/core/AppDataFolder.h"

#include <gtest/gtest.h>

TEST(LocalizedStrings, AKeyWithoutTextShowsTheKeyItself)
{
    const QString table = AppDataFolder::file(QStringLiteral("Localizable.plist"));
    ASSERT_TRUE(AppDataFolder::writeAtomically(QStringLiteral("Localizable.plist"),
                                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                               "<key>open</key><string>打开</string>"
                                               "<key>empty</key><string></string>"
                                               "<key>list</key><array><string>x</string></array>"
                                               "</dict></plist>"));
    LocalizedStrings::setTableFile(table);
    struct Case {
        const char *key, *text;
    };
    // Falling back to the key covers an empty text, a value that is not text and a key the table
    // lacks. An empty key gives an empty text.
    for (const Case c : {Case{"open", "打开"}, Case{"empty", "empty"}, Case{"list", "list"},
                         Case{"message.image", "message.image"}, Case{"", ""}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LocalizedStrings::text(QString::fromUtf8(c.key)), QString::fromUtf8(c.text));
    }

    // A table that is not there, or is no dictionary, has no texts.
    LocalizedStrings::setTableFile(AppDataFolder::file(QStringLiteral("missing.plist")));
    EXPECT_EQ(LocalizedStrings::text(QStringLiteral("open")), QStringLiteral("open"));
    LocalizedStrings::setTableFile({});
}
