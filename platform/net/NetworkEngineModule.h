#pragma once
#include "platform/net/NetworkEngine.h"

// The network module, loaded on first use.
namespace NetworkEngineModule {

// The engine. When the module cannot be loaded, the reason is logged once and
// the network is absent: every request fails with that reason.
NetworkEngine &engine();

}  // namespace NetworkEngineModule
