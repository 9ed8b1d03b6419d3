#pragma once
#include <QString>
#include <QVariant>

// Property lists in their XML form, as the app's resources carry them:
// dict -> QVariantMap, array -> QVariantList, string -> QString,
// integer -> qlonglong, real -> double, true/false -> bool,
// date -> QDateTime (UTC), data -> QByteArray.
namespace PropertyList {

// The top-level value of the file, or an invalid QVariant when the file is
// missing or is not a well-formed property list.
QVariant read(const QString &path);
QVariant parse(const QByteArray &data);

}  // namespace PropertyList
