/*
 * Asks the server about the member's unread messages, new notices, top notice and group. A message
 * reply whose flag is 1 leads on to the check for new notices. The top notice is shown only if it
 * isn't the one last acknowledged, and m_topNoticeOpen keeps a second from being asked for
 * meanwhile. The group goes into AppState for the rest of the program.
 */
#include "lobby/HallViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "Common/MemberRequests.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "lobby/UnreadChecks.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/FormEncoding.h"
#include "ui/CustomAlertView.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Holds the ctype of the notice last closed with OK.
const QString acknowledgedNoticeKey = QStringLiteral("NOTICE");

bool flagIsOne(const QJsonValue &reply)
{
    return Strings::integerValue(reply.toObject().value(QStringLiteral("flag"))) == 1;
}

QString guidQuery() { return FormEncoding::encodedText(UserManager::sharedUser()->guid()); }

}  // namespace

void HallViewController::getmessage()
{
    if (UserManager::sharedUser()->memberid().isEmpty()) {
        TabBarRoot::setNumberLabHidden(true);
        return;
    }
    // A badge already showing needs no further question, so neither the messages nor, by this
    // path, the new notices are asked for.
    if (!TabBarRoot::numberLabIsHidden())
        return;
    QPointer<HallViewController> self(this);
    UnreadChecks::askUnreadMessages(this, [self](UnreadChecks::UnreadMessages answer, const QJsonValue &reply) {
        if (!self || !flagIsOne(reply))
            return;
        // No answer leaves the badge as it is, none hides it and any other answer shows it. The
        // notices are checked in all of these cases.
        if (answer != UnreadChecks::UnreadMessages::NoAnswer)
            TabBarRoot::setNumberLabHidden(answer == UnreadChecks::UnreadMessages::None);
        self->readDataWithUrl();
    });
}

void HallViewController::readDataWithUrl() { UnreadChecks::checkNewNotices(this); }

void HallViewController::getIsHaveNotice()
{
    // Once asked, the notice is waiting or on screen until OK: a second
    // reply would queue the same notice again.
    if (m_topNoticeOpen)
        return;
    m_topNoticeOpen = true;
    const QString acknowledged = UserDefaults::standard().stringForKey(acknowledgedNoticeKey);
    QPointer<HallViewController> self(this);
    // Has to run at every ending: a failed request, a reply with nothing to show, and OK. An
    // ending that skipped it would leave m_topNoticeOpen set, and this screen would not ask again.
    const auto close = [self] {
        if (self)
            self->m_topNoticeOpen = false;
    };
    HttpSession::get(
        QStringLiteral("%1/api/user/GetTopMessage?guid=%2").arg(GetIPUtil::getIP(), guidQuery()), {},
        getAHTTPSessionManager(), MemberRequests::forScreen(this),
        [acknowledged, close](const QJsonValue &reply) {
            const QJsonObject notice = reply.toObject();
            const QString ctype = Strings::textForm(notice.value(QStringLiteral("ctype")));
            // The null test matters because Qt holds a null string equal to an empty one: without
            // it, a notice with an empty ctype would count as acknowledged when nothing is stored.
            if (!flagIsOne(reply) || (!acknowledged.isNull() && ctype == acknowledged))
                return close();
            const auto text = [&](const char *key) { return Strings::textForm(notice.value(QLatin1String(key))); };
            CustomAlertView::sharedAlert()->alertnoticeViewWithTitle(
                QStringLiteral("公告"), text("title"), text("intro"), text("date").left(11),
                [ctype, close](const QString &) {
                    // Stored before the flag is released, so the next request already compares
                    // against this notice.
                    UserDefaults::standard().setString(acknowledgedNoticeKey, ctype);
                    UserDefaults::standard().synchronize();
                    close();
                });
        },
        [close](const HttpFailure &) { close(); });
}

void HallViewController::getClientGrouptype()
{
    httpManager->httpGetManager(
        QStringLiteral("%1/api/User/GetUserGroupType?guid=%2").arg(GetIPUtil::getIP(), guidQuery()), {}, this,
        [](const QJsonValue &reply) {
            if (flagIsOne(reply))
                AppState::shared()->grouptype = Strings::textForm(reply.toObject().value(QStringLiteral("grouptype")));
        },
        {});
}
