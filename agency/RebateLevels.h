#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// The rebate levels (1 junior, 2 middle, 3 senior rooms) as the server's
// level states give them: "level_type", "rule_state" (1 enabled) and
// "level_name".
namespace RebateLevels {

// The level of a state: 1, 2 or 3, or 0 for any other type.
int levelOf(const QJsonObject &state);
bool isEnabled(const QJsonObject &state);
QString nameOf(const QJsonObject &state);
// The enabled levels of a states list, in its order.
QList<int> enabledLevels(const QJsonArray &states);

// The tabs' horizontal offsets from the centre: one enabled level centred,
// two side by side at -47 and +47 (the lower level left), otherwise as laid
// out for three.
qreal tabOffset(int level, const QList<int> &enabled);
// The tab selected first: the lowest enabled level, 1 when none is.
int firstSelection(const QList<int> &enabled);

}  // namespace RebateLevels
