// Feeds arbitrary stanzas and history items through the message model and
// the room's dispatch, issue replies through the draw clock, and bet-card
// bodies and result times through the row builders, measured as the room
// measures them; every row made is drawn, its labels cut to their frames.
// The first byte picks the path; the rest is the input.
#include "Common/UserManager.h"
#include "chatroom/ChatRoom.h"
#include "chatroom/views/RoomRowView.h"
#include "Common/XMPPManager.h"
#include "platform/chat/XmlElement.h"
#include "platform/core/AppDataFolder.h"
#include "ui/EmojiTextMeasurer.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonDocument>

#include <cstdint>

namespace {

ChatRoom *room = nullptr;
quint64 lastDrawnSerial = 0;

// Draws the row as its cell shows it, without fetching its avatar.
void draw(RoomRow row)
{
    if (row.avatar)
        row.avatar->pictureUrl.clear();
    RoomRowView view(row, 375, {});
    QImage image(375, int(qBound<qreal>(1, row.height(), 2000)), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    AppDataFolder::setPath(QDir::tempPath() + QStringLiteral("/tavoran-room-fuzz"));
    // A host list of empty hosts: the room's requests fail before reaching the
    // network, so no network thread is left running when the process ends.
    qputenv("TAVORAN_HOST_LIST", ",");
    UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
    // One room for the whole run: its list must stay bounded however much arrives.
    room = new ChatRoom({{}, QStringLiteral("12"), 2, 3, {}, QStringLiteral("1")}, std::make_shared<EmojiTextMeasurer>(),
                        375);
    XMPPManager::sharedManager()->setAcceptGroup(room, [](const MessageModel &message) { room->accepNewMeassge(message); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString text = QString::fromUtf8(input);
    static const EmojiTextMeasurer measurer;
    const RowBuilder rows(measurer, 375, 3);
    switch (data[0] % 5) {
    case 0:
        if (const std::optional<XmlElement> stanza = XmlElement::parse(input))
            XMPPManager::sharedManager()->receiveMessage(*stanza);
        break;
    case 1:
        room->showHistory(ChatRoom::readHistory(QJsonDocument::fromJson(input).object()), QStringLiteral("10001"),
                          QStringLiteral("小明"));
        break;
    case 2:
        room->clock().handleCurrentIssue(QJsonDocument::fromJson(input).object(), DrawClock::Form::Standalone);
        room->clock().handlePreviousIssue(QJsonDocument::fromJson(input).object(), DrawClock::Form::Standalone);
        room->clock().cancelTimers();
        break;
    case 3:
        draw(rows.touzhuView(RowBuilder::betCardFields(text), data[0] & 8, MessageModel(), text));
        draw(rows.bubbleXiTongView(text));
        break;
    case 4: {
        const Lottery10Model lottery = Lottery10Model::withDictionary(
            QJsonObject{{"Issue", text.left(12)}, {"RealResult", text.mid(12, 12)}, {"Result_Time", text}});
        draw(rows.systemShowKaiJiangView(RowBuilder::kaiJiangText(lottery, QStringLiteral("23:55")), lottery));
        draw(rows.welcomeLevelView(text, text));
        draw(rows.systemShowTouZhuIfoView(text, text.left(4)));
        break;
    }
    }
    QCoreApplication::processEvents();
    for (const RoomRow &row : room->list().arrModelData())
        if (row.serial > lastDrawnSerial)
            draw(row);
    if (room->list().count() > 0)
        lastDrawnSerial = room->list().arrModelData().last().serial;
    if (room->list().count() > RoomMessageList::capacity)
        __builtin_trap();
    return 0;
}
