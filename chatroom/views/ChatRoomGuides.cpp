/*
 * Shows two picture guides over the chat room and remembers on which day each was dismissed. Each
 * guide has its own pair of keys in the user defaults, a flag and a day, and its tap handler must
 * pass the same pair that showGuideIfDue checked. Both guides share backTiShiImg, so while one is
 * up the other is not added.
 */
#include "chatroom/views/ChatRoomViewController.h"

#include "platform/core/Clock.h"
#include "platform/core/Gmt8.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Animation.h"
#include "platform/views/ImageView.h"
#include "platform/views/Screen.h"
#include "platform/views/TapGesture.h"
#include "ui/GuidePicture.h"

namespace {

// The start of today in GMT+8, seconds since 1970.
qint64 guideToday()
{
    return Gmt8::startOfDay(QDateTime::fromMSecsSinceEpoch(Clock::nowMs())).toSecsSinceEpoch();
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
    // Text that holds no number, as before the first dismissal, becomes 0 and so counts as an
    // earlier day.
    const qint64 dismissedOn = defaults.stringForKey(dayKey).toLongLong();
    // With the flag false, a guide dismissed today has a stored day equal to guideToday() and
    // stays away until midnight in GMT+8; a true flag shows it whatever the day.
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
    // Cleared before the fade, so a second tap during the 0.3 seconds finds no guide and returns
    // above.
    backTiShiImg.clear();
    Animation::animate(guide, 0.3, [guide] { guide->setAlpha(0); }, [guide](bool) {
        if (guide)
            guide->deleteLater();
    });
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setString(dayKey, QString::number(guideToday()));
    defaults.setBool(firstKey, false);
}
