#include "lobby/BannerTap.h"

#include "Common/AppState.h"
#include "Common/TabBarRoot.h"
#include "agency/ShareViewController.h"
#include "betting/web/PlayWayVC.h"
#include "platform/core/Strings.h"
#include "platform/views/NavigationController.h"
#include "ui/web/ADWebViewController.h"

namespace {

ViewController *rulesOfPlay(qint64 lotteryId)
{
    auto *rules = new PlayWayVC;
    rules->setID(lotteryId);
    return rules;
}

ViewController *targetOf(const ADModel &entry, qint64 key)
{
    switch (key) {
    case 1:
        return rulesOfPlay(1);
    case 2:
        return rulesOfPlay(3);
    case 3:
        return new ShareViewController;
    case 4:
        return entry.link_url.size() >= 2 ? new ADWebViewController(entry.link_url) : nullptr;
    default:
        return nullptr;
    }
}

}  // namespace

namespace BannerTap {

void open(const QList<ADModel> &entries, int num)
{
    if (num < 1 || num > entries.size())
        return;
    const ADModel &entry = entries[num - 1];
    qint64 key = Strings::integerValue(QJsonValue(entry.sort_index));
    if (key == 0)
        key = num;
    TabBarRoot *root = AppState::shared()->customTabBar;
    NavigationController *navigation = root ? root->navigationController() : nullptr;
    if (!navigation)
        return;
    if (ViewController *target = targetOf(entry, key))
        navigation->pushViewController(target, true);
}

}  // namespace BannerTap
