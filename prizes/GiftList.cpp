/*
 * Removes the first gift with a matching id; a later duplicate stays.
 */
#include "prizes/GiftList.h"

void GiftList::removeGift(const QString &giftid)
{
    for (qsizetype i = 0; i < m_gifts.size(); ++i) {
        if (m_gifts.at(i).giftid() == giftid) {
            m_gifts.removeAt(i);
            return;
        }
    }
}
