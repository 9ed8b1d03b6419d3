#pragma once
#include "agency/ShareResouseModel.h"
#include "agency/VipEmode.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QObject;

// The requests that several agency screens send. Each belongs to `context`:
// once it has gone, its answer is dropped.
namespace AgencyRequests {

bool flagIsOne(const QJsonValue &reply);
// The text of the top-level `key` of a reply as the operator's texts show it.
QString topText(const QJsonValue &reply, const QString &key);
// The signed-in member's id and guid, as query values.
QString memberQueryValue();
QString guidQueryValue();

// The share content of `type` (1 the share screen, 2 the agent centre);
// `filled` runs only for a reply with "flag" 1.
void getShareResouse(int type, QObject *context, std::function<void(const ShareResouseModel &)> filled);
// The VIP tiers; nothing when the server refused them or they were lost.
void readVipTiers(QObject *context, std::function<void(const std::optional<QList<VipEmode>> &)> answered);
// The VIP condition's line; `filled` runs only for a reply with "flag" 1.
void readVipCondition(QObject *context, std::function<void(const QString &line)> filled);

}  // namespace AgencyRequests
