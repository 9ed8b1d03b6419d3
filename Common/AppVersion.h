#pragma once
#include <QString>
#include <QUrl>
#include <optional>

// How the app reads version numbers and builds the install address of a
// newer build.
namespace AppVersion {

// The build's short version text ("1.2.5").
QString runningText();
// A three-part version a.b.c reads as "a.bc"; any other text is kept.
QString abcForm(const QString &version);
// The float a version text compares as: the leading number of its a.bc form.
float abcValue(const QString &version);
// The running version by the a.bc rule.
float runningValue();

// The next build variant's number: "<v + 1>" after "Tavoran" in the bundle
// identifier, two digits below 10.
QString nextVariantNumber(const QString &bundleIdentifier);
// The install address for the next variant, made from the server's
// "ios_url"; none when the address holds ".plist" more than once.
std::optional<QString> installAddress(const QString &iosUrl, const QString &bundleIdentifier);

// The build's bundle identifier.
QString bundleIdentifier();
// The sibling builds that the return to the foreground updates from the
// operator's fixed update page.
bool updatesFromFixedPageOnReturn(const QString &bundleIdentifier);
// The build that the home screen's check updates from that page.
bool updatesFromFixedPageAtHome(const QString &bundleIdentifier);
// The operator's fixed update page, on the host of the setting "updatePageHost".
QUrl fixedUpdatePage();
// Opens an update address with the system when it is an http or https
// address; any other address (from the server) is not opened.
void openUpdateAddress(const QUrl &address);

}  // namespace AppVersion
