#pragma once

// Which event loop the application object runs, chosen before it exists.
namespace EventDispatcher {

// Qt's own loop in place of GLib's, unless QT_NO_GLIB is already set (set
// but empty brings GLib's back). Qt's wakes its thread once for any number
// of events posted before it runs; GLib's writes its wake-up file once for
// every event, and a screen being built posts three for each widget.
void chooseQtsOwn();

}  // namespace EventDispatcher
