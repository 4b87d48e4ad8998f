// A stand-in plug-in without "CreateHostClass": the front end must unload it again at once.
#include "Matchmaking/IHostService.h"
#include "StandIn.h"

namespace {

__attribute__((constructor)) void loaded() { record("load NoFactory"); }
__attribute__((destructor)) void unloaded() { record("unload NoFactory"); }

}  // namespace

KORRIN_PLUGIN_EXPORT void ReleaseHostClass(vosk::matchmaking::IHostService*) { record("release NoFactory"); }
