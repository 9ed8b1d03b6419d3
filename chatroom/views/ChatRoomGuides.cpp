#include "chatroom/views/ChatRoomViewController.h"

#include "platform/core/Clock.h"
#include "platform/core/Gmt8.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Animation.h"
#include "platform/views/ImageView.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"

namespace {

// The start of today in GMT+8, seconds since 1970.
qint64 guideToday()
{
    return Gmt8::startOfDay(QDateTime::fromMSecsSinceEpoch(Clock::nowMs())).toSecsSinceEpoch();
}

// The guide picture for the screen: by its width, and the tall screen's own.
QString guidePicture(const QString &prefix)
{
    const qreal width = Screen::width();
    if (width == 320)
        return prefix + QStringLiteral("640x1136");
    if (width == 375)
        return prefix + (Screen::isTallScreen() ? QStringLiteral("1125×2436") : QStringLiteral("750x1334"));
    return prefix + QStringLiteral("1242x2208");
}

}  // namespace

void ChatRoomViewController::addbackTiShiImgChat()
{
    showGuideIfDue(QStringLiteral("firstChatRoom"), QStringLiteral("today"), QStringLiteral("img_cjf_jrtishi"),
                   &ChatRoomViewController::backTiShiImgPressed);
}

void ChatRoomViewController::addbackTiShiPeiLvImgChat()
{
    showGuideIfDue(QStringLiteral("firstChatRoomPeiLv"), QStringLiteral("todayPeilv"), QStringLiteral("img_cjf_jrtishipl"),
                   &ChatRoomViewController::backTiShiPeiLvImgPressed);
}

void ChatRoomViewController::backTiShiImgPressed() { dismissGuide(QStringLiteral("firstChatRoom"), QStringLiteral("today")); }

void ChatRoomViewController::backTiShiPeiLvImgPressed()
{
    dismissGuide(QStringLiteral("firstChatRoomPeiLv"), QStringLiteral("todayPeilv"));
}

void ChatRoomViewController::showGuideIfDue(const QString &firstKey, const QString &dayKey, const QString &picturePrefix,
                                            void (ChatRoomViewController::*pressed)())
{
    const UserDefaults &defaults = UserDefaults::standard();
    const qint64 dismissedOn = defaults.stringForKey(dayKey).toLongLong();
    if (backTiShiImg || (!defaults.boolForKey(firstKey) && dismissedOn >= guideToday()))
        return;
    auto *guide = new ImageView(Screen::bounds());
    guide->setImageNamed(guidePicture(picturePrefix));
    guide->setUserInteractionEnabled(true);
    guide->addGestureRecognizer(new TapGesture([this, pressed](GestureRecognizer &) { (this->*pressed)(); }));
    view()->addSubview(guide);
    backTiShiImg = guide;
}

void ChatRoomViewController::dismissGuide(const QString &firstKey, const QString &dayKey)
{
    QPointer<ImageView> guide = backTiShiImg;
    if (!guide)
        return;
    backTiShiImg.clear();
    Animation::animate(guide, 0.3, [guide] { guide->setAlpha(0); }, [guide](bool) {
        if (guide)
            guide->deleteLater();
    });
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setString(dayKey, QString::number(guideToday()));
    defaults.setBool(firstKey, false);
}
