#pragma once
#include "ui/ADModel.h"

#include <QList>
#include <optional>

// The banner list the hall keeps in the user defaults under
// "ADModelArray_KEY": one keyed archive of an ADModel per entry.
namespace StoredBanner {

// The stored entries in order, skipping any that does not read back as an
// archive; nothing when no list is stored.
std::optional<QList<ADModel>> entries();

}  // namespace StoredBanner
