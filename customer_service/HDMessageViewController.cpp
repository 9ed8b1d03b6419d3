#include "customer_service/HDMessageViewController.h"

#include "platform/views/NavigationController.h"

HDMessageViewController::HDMessageViewController(const QString &conversationChatter, QObject *parent)
    : HDRefreshTableViewController(parent), m_converID(conversationChatter)
{
}

HDMessageViewController::~HDMessageViewController() = default;

HDMessageViewController *HDMessageViewController::initWithConversationChatter(const QString &chatter)
{
    return chatter.isEmpty() ? nullptr : new HDMessageViewController(chatter);
}

void HDMessageViewController::viewDidLoad()
{
    HDRefreshTableViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("kefu-zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
}

void HDMessageViewController::viewWillAppear(bool animated) { HDRefreshTableViewController::viewWillAppear(animated); }

void HDMessageViewController::viewWillDisappear(bool animated)
{
    HDRefreshTableViewController::viewWillDisappear(animated);
}

void HDMessageViewController::leftMenuBtnClick()
{
    if (navigationController())
        navigationController()->popViewController(true);
}

void HDMessageViewController::robotWelcome() {}
std::optional<QJsonObject> HDMessageViewController::dictionaryWithJsonString(const QString &) { return {}; }
void HDMessageViewController::setLeftBarBtnItem() {}
void HDMessageViewController::backItemClicked() {}
void HDMessageViewController::setChatToolbar(View *toolbar) { m_chatToolbar = toolbar; }
void HDMessageViewController::_scrollViewToBottom(bool) {}
void HDMessageViewController::tableViewDidTriggerHeaderRefresh() {}
void HDMessageViewController::_loadMessagesBefore(const QString &, int, bool) {}
void HDMessageViewController::appDidEnterBackground() {}
