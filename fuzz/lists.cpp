// Feeds JSON of any shape through the reply parsers the lists stand on: the
// recharge channels, the record pages and their rows, the rebate levels and
// the gift list. Each reply is read as it came and as the result of an
// accepted envelope, so that the rows' parsers see it too.
#include "agency/RebateLevels.h"
#include "betting/BetRecordList.h"
#include "betting/RecordRowContent.h"
#include "prizes/GiftList.h"
#include "wallet/RechargeChannels.h"
#include "wallet/RechargeRecordModel.h"
#include "wallet/RecordPages.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cmath>
#include <cstdint>

namespace {

// The lists with their replies' reading open to the target.
class RechargePages : public RecordPages<RechargeRecordModel> {
public:
    using RecordPages::RecordPages;
    using RecordPages::reading;
};

class BetRecords : public BetRecordList {
public:
    using BetRecordList::reading;
};

void readChannels(const QJsonArray &result)
{
    const RechargeChannels c = RechargeChannels::fromResult(result);
    // Index i of every list of a section is one channel.
    for (const QJsonArray *list : {&c.type1Arr, &c.type1Name, &c.maxArr, &c.xinArr, &c.ResolveType, &c.strArr, &c.typeNew1})
        if (list->size() != c.onlineCount())
            __builtin_trap();
    for (const QJsonArray *list : {&c.type2Arr, &c.type2Name, &c.maxArrXia, &c.xinArrXia, &c.typeNew2})
        if (list->size() != c.offlineCount())
            __builtin_trap();
    if (c.onlineCount() + c.offlineCount() != result.size())
        __builtin_trap();
}

void readRecords(const QJsonValue &reply)
{
    for (const auto flagTest : {RechargePages::FlagTest::Integer, RechargePages::FlagTest::Text}) {
        RechargePages pages(flagTest, [](int) { return QString(); });
        const std::optional<int> rows = pages.reading()(reply)();
        if (rows && *rows < pages.records().size())
            __builtin_trap();
    }
    BetRecords bets;
    if (bets.reading()(reply)())
        for (const ResultModel &model : bets.dataArr())
            RecordRowContent::withModel(model);
}

void readRebateLevels(const QJsonArray &states)
{
    const QList<int> enabled = RebateLevels::enabledLevels(states);
    for (const QJsonValue &state : states)
        RebateLevels::nameOf(state.toObject());
    const int first = RebateLevels::firstSelection(enabled);
    if (first < 1 || first > 3)
        __builtin_trap();
    for (const int level : {1, 2, 3})
        if (!(std::abs(RebateLevels::tabOffset(level, enabled)) <= 94))
            __builtin_trap();
}

void readGifts(const QJsonValue &gifts)
{
    GiftList list;
    list.replaceWith(ServerRecord::listOf<LotteryModel>(gifts));
    while (!list.isEmpty()) {
        const LotteryModel next = list.first();
        next.levelNumber();
        next.typeNumber();
        const qsizetype before = list.size();
        list.removeGift(next.giftid());
        if (list.size() != before - 1)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QJsonValue given = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    const QJsonValue result = given.isObject() ? given.toObject().value(QStringLiteral("result")) : given;
    for (const QJsonValue &reply : {given, QJsonValue(QJsonObject{{"flag", 1}, {"pages", 2}, {"result", given}}),
                                    QJsonValue(QJsonObject{{"flag", "1"}, {"result", given}})})
        readRecords(reply);
    readChannels(result.toArray());
    readChannels(given.toArray());
    readRebateLevels(given.toArray());
    readRebateLevels(given.toObject().value(QStringLiteral("result")).toArray());
    readGifts(given);
    readGifts(given.toObject().value(QStringLiteral("gifts")));
    return 0;
}
