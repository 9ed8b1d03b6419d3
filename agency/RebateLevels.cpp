/*
 * Turns the server's level states into level numbers and places the tabs for them. A state passes
 * through levelOf() and isEnabled() into the enabled list, which tabOffset() and firstSelection()
 * then read.
 */
#include "agency/RebateLevels.h"

#include "platform/core/Strings.h"

#include <algorithm>

namespace RebateLevels {

namespace {

constexpr qreal laidOutTabStep = 94;
constexpr qreal pairedTabOffset = 47;

}  // namespace

int levelOf(const QJsonObject &state)
{
    const qint64 type = Strings::integerValue(state.value(QStringLiteral("level_type")));
    return type >= 1 && type <= 3 ? int(type) : 0;
}

bool isEnabled(const QJsonObject &state)
{
    // A state with an unknown type is never enabled, so 0 cannot get into the enabled list.
    return levelOf(state) != 0 && Strings::integerValue(state.value(QStringLiteral("rule_state"))) == 1;
}

QString nameOf(const QJsonObject &state) { return Strings::textForm(state.value(QStringLiteral("level_name"))); }

QList<int> enabledLevels(const QJsonArray &states)
{
    QList<int> levels;
    for (const QJsonValue &state : states)
        if (isEnabled(state.toObject()))
            levels << levelOf(state.toObject());
    return levels;
}

qreal tabOffset(int level, const QList<int> &enabled)
{
    if (enabled.size() == 1 && enabled.contains(level))
        return 0;
    // With levels 3 and 1 enabled, level 1 sits at -47 and level 3 at 47, whatever order the
    // server sent.
    if (enabled.size() == 2 && enabled.contains(level))
        return level == std::min(enabled[0], enabled[1]) ? -pairedTabOffset : pairedTabOffset;
    // Level 1 gives -94, level 2 gives 0 and level 3 gives 94.
    return (level - 2) * laidOutTabStep;
}

int firstSelection(const QList<int> &enabled)
{
    return enabled.isEmpty() ? 1 : *std::min_element(enabled.begin(), enabled.end());
}

}  // namespace RebateLevels
