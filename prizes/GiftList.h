#pragma once
#include "platform/core/Dispatch.h"
#include "prizes/LotteryModel.h"

#include <QList>
#include <memory>

// The member's draw chances, one gift each, the next one first. One list
// object serves the home screen and the wheel screen (both hold it) and the
// red packet (which only looks at it), so a gift spent on the wheel leaves
// the home screen's list too.
class GiftList {
public:
    const QList<LotteryModel> &gifts() const { return m_gifts; }
    bool isEmpty() const { return m_gifts.isEmpty(); }
    qsizetype size() const { return m_gifts.size(); }
    // The next gift; an empty record when there is none.
    LotteryModel first() const { return m_gifts.value(0); }

    // The gifts of a reply's list, in its order, in place of the ones held,
    // which are freed off the main thread.
    void replaceWith(QList<LotteryModel> gifts)
    {
        dispatch::releaseOffMain(m_gifts);
        m_gifts = std::move(gifts);
    }
    void append(const QList<LotteryModel> &gifts) { m_gifts.append(gifts); }
    // Takes out the gift of that id; nothing when it is no longer there.
    void removeGift(const QString &giftid);

private:
    dispatch::ListFreedOffMain<LotteryModel> m_gifts;
};

using SharedGiftList = std::shared_ptr<GiftList>;
