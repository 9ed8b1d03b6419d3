#pragma once
#include <QString>

#include <optional>

// Chat addresses "user@domain/resource", their parts prepared with stringprep.
namespace ChatAddress {

// nodeprep of a user part; nullopt when the text cannot be a user part.
std::optional<QString> nodeprep(const QString &user);
// resourceprep of a resource; nullopt when the text cannot be a resource.
std::optional<QString> resourceprep(const QString &resource);

// "user@domain", or "user@domain/resource" when a resource is given;
// nullopt when a part does not prepare.
std::optional<QString> make(const QString &user, const QString &domain, const QString &resource = {});

// The address without its resource.
QString bare(const QString &address);
// The part before "@" (empty when there is none).
QString userPart(const QString &address);
// The domain of the address, without user part and resource.
QString domainPart(const QString &address);

}  // namespace ChatAddress
