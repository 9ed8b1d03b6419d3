// Feeds arbitrary stanzas and history items through the message model and
// the room's dispatch, issue replies through the draw clock, and bet-card
// bodies and result times through the row builders. The first byte picks
// the path; the rest is the input.
#include "Common/UserManager.h"
#include "chatroom/ChatRoom.h"
#include "Common/XMPPManager.h"
#include "platform/chat/XmlElement.h"
#include "platform/core/AppDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>

#include <cstdint>

namespace {

// Plain arithmetic, so that the layout maths run without fonts.
class CountingMeasurer : public TextMeasurer {
public:
    qreal width(const QString &text, qreal pointSize) const override { return text.size() * pointSize / 2; }
    QSizeF size(const QString &text, qreal pointSize, qreal wrapWidth) const override
    {
        const qreal full = width(text, pointSize);
        const qreal lines = wrapWidth > 0 ? std::ceil(full / wrapWidth) : 1;
        return {qMin(full, wrapWidth), lines * pointSize * 1.2};
    }
};

ChatRoom *room = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    AppDataFolder::setPath(QDir::tempPath() + QStringLiteral("/tavoran-room-fuzz"));
    // A host list of empty hosts: the room's requests fail before reaching the
    // network, so no network thread is left running when the process ends.
    qputenv("TAVORAN_HOST_LIST", ",");
    UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
    // One room for the whole run: its list must stay bounded however much arrives.
    room = new ChatRoom({{}, QStringLiteral("12"), 2, 3, {}, QStringLiteral("1")}, std::make_shared<CountingMeasurer>(),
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
    static const CountingMeasurer measurer;
    const RowBuilder rows(measurer, 375, 3);
    switch (data[0] % 5) {
    case 0:
        if (const std::optional<XmlElement> stanza = XmlElement::parse(input))
            XMPPManager::sharedManager()->receiveMessage(*stanza);
        break;
    case 1:
        room->showHistory(QJsonDocument::fromJson(input).object(), QStringLiteral("10001"), QStringLiteral("小明"));
        break;
    case 2:
        room->clock().handleCurrentIssue(QJsonDocument::fromJson(input).object(), DrawClock::Form::Standalone);
        room->clock().handlePreviousIssue(QJsonDocument::fromJson(input).object(), DrawClock::Form::Standalone);
        room->clock().cancelTimers();
        break;
    case 3:
        rows.touzhuView(RowBuilder::betCardFields(text), data[0] & 8, MessageModel(), text);
        break;
    case 4: {
        const Lottery10Model lottery = Lottery10Model::withDictionary(
            QJsonObject{{"Issue", text.left(12)}, {"RealResult", text.mid(12, 12)}, {"Result_Time", text}});
        rows.systemShowKaiJiangView(RowBuilder::kaiJiangText(lottery, QStringLiteral("23:55")), lottery);
        rows.welcomeLevelView(text, text);
        rows.systemShowTouZhuIfoView(text, text.left(4));
        break;
    }
    }
    QCoreApplication::processEvents();
    if (room->list().count() > RoomMessageList::capacity)
        __builtin_trap();
    return 0;
}
