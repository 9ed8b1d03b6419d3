/*
 * Fills the process-wide emoji map from a property list resource the first time shareInstance is
 * called.
 */
#include "ui/CTTextEmojiUtil.h"

#include "platform/core/PropertyList.h"

CTTextEmojiUtil *CTTextEmojiUtil::shareInstance()
{
    // Never deleted, so references to its map last as long as the process.
    static CTTextEmojiUtil *const instance = new CTTextEmojiUtil;
    return instance;
}

CTTextEmojiUtil::CTTextEmojiUtil()
{
    const QVariantMap map = PropertyList::read(QStringLiteral(":/data/emoji.plist")).toMap();
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        if (entry->typeId() == QMetaType::QString)
            m_emojis.insert(entry.key(), entry->toString());
    }
}
