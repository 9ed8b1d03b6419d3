/*
 * Writes text to the pasteboard and reads it back both through it and through Qt's clipboard, so
 * the two must agree.
 */
#include "platform/media/Pasteboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

TEST(Pasteboard, KeepsTheTextAsItStandsLeadingBlankIncluded)
{
    for (const QString &text : {QStringLiteral(" 复制 me"), QStringLiteral("http://127.0.0.1/r?a=1&b=2\n")}) {
        Pasteboard::setString(text);
        EXPECT_EQ(Pasteboard::string(), text);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text) << "other programs read the same";
    }
}

TEST(Pasteboard, AnEmptyTextLeavesItEmpty)
{
    Pasteboard::setString(QStringLiteral("before"));
    // Text is put there first, so an empty result shows that it was cleared.
    Pasteboard::setString(QString());
    EXPECT_EQ(Pasteboard::string(), QString());
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // Qt may give no data object or one without text; either counts as empty.
    EXPECT_TRUE(!data || !data->hasText());
}
