#include "Common/MemberRequests.h"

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
        int open = receivers(SIGNAL(destroyed(QObject*)));
        for (const MemberContext *inner : findChildren<MemberContext *>(Qt::FindDirectChildrenOnly))
            open += inner->openRequests();
        return open;
    }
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
    auto *inner = new MemberContext(context());
    QObject::connect(owner, &QObject::destroyed, inner, [inner] { delete inner; });
    return inner;
}

void memberChanged()
{
    if (!current)
        return;
    if (const int open = current->openRequests())
        qCInfo(lcMemberRequests) << "the member changed: dropping" << open << "answer(s) owed to the one before";
    delete current.data();
}

}  // namespace MemberRequests
