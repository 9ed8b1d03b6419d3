/*
 * Keeps one context object for the signed-in member and hangs a child context under it for each
 * screen or other owner. A request tied to a child loses its context when the owner goes or when
 * the whole tree goes in memberChanged(). The tree is built on first use.
 */
#include "Common/MemberRequests.h"

#include "Common/UserManager.h"
#include "platform/net/HttpSession.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

namespace {

Q_LOGGING_CATEGORY(lcMemberRequests, "tavoran.member")

// Each request under way holds one connection to its context's end.
class MemberContext : public QObject {
public:
    using QObject::QObject;
    int openRequests() const
    {
        // receivers() is protected in QObject, hence the subclass. Two requests here and one on a
        // child context give 3.
        int open = receivers(SIGNAL(destroyed(QObject*)));
        for (const MemberContext *inner : findChildren<MemberContext *>(Qt::FindDirectChildrenOnly))
            open += inner->openRequests();
        return open;
    }
};

// The member's context while one of its owners lives: one for each owner.
class OwnedContext : public MemberContext {
public:
    OwnedContext(QObject *owner, MemberContext *member) : MemberContext(member), m_owner(owner)
    {
        // Going with the owner also keeps m_owner from matching a later object made at the same
        // address.
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    }
    const QObject *owner() const { return m_owner; }

private:
    const QObject *m_owner;
};

QPointer<MemberContext> current;

}  // namespace

namespace MemberRequests {

QObject *context()
{
    if (!current)
        current = new MemberContext;
    return current;
}

QObject *contextWhile(QObject *owner)
{
    auto *member = static_cast<MemberContext *>(context());
    for (QObject *child : member->children())
        if (auto *owned = dynamic_cast<OwnedContext *>(child); owned && owned->owner() == owner)
            return owned;
    return new OwnedContext(owner, member);
}

QObject *forScreen(QObject *screen)
{
    if (!screen || dynamic_cast<MemberContext *>(screen))
        return screen;
    if (UserManager::sharedUser()->memberid().isEmpty())
        return screen;
    return contextWhile(screen);
}

void memberChanged()
{
    if (!current)
        return;
    // Counted first, as the call below gives the tree up.
    if (const int open = current->openRequests())
        qCInfo(lcMemberRequests) << "the member changed: dropping" << open << "answer(s) owed to the one before";
    HttpSession::deleteLettingRequestsEnd(current.data());
}

}  // namespace MemberRequests
