#pragma once
#include "platform/web/WebEngine.h"

// The web engine module, loaded on first use.
namespace WebEngineModule {

// The engine. When the module cannot be loaded, the reason is logged once and
// the engine's pages show nothing: every load fails with that reason.
WebEngine &engine();

}  // namespace WebEngineModule
