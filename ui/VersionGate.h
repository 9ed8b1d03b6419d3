#pragma once

// The gate before the tab bar's and the home screen's buttons: a version
// newer than the running one (both read by the a.bc rule), once the server
// has named one, only shows the update alert.
namespace VersionGate {

// True when the tap goes on; otherwise shows "检测到有新版本", whose OK
// opens the update address.
bool passes();

}  // namespace VersionGate
