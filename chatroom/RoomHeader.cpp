/*
 * Each text is built on first use and lives until the program ends, so the returned references
 * stay valid.
 */
#include "chatroom/RoomHeader.h"

const QString &RoomHeader::fetching()
{
    static const QString text = QStringLiteral("正在获取...");
    return text;
}

const QString &RoomHeader::sealed()
{
    static const QString text = QStringLiteral("封盘中");
    return text;
}

const QString &RoomHeader::unknownResult()
{
    static const QString text = QStringLiteral("? + ? + ? = ? (类型)");
    return text;
}
