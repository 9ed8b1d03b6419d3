#pragma once
#include <QString>
#include <QStringList>

// The depositor names a member reported bank transfers with, most recent
// first and without repeats, kept in the user defaults under the member id
// (removed at start-up when the app's version rose).
namespace DepositorNames {

// The member's names; an entry that cannot be read counts as none.
QStringList read(const QString &memberid);
// Puts `name` at the front (taking it out where it stood) and stores the list.
QStringList remember(const QString &memberid, const QString &name);

}  // namespace DepositorNames
