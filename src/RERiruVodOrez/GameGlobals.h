#pragma once
// The simulation rate is the world's: g_simulationFps in Engine/WorldObject/WorldPref.h. This
// header is kept only for the game object sources that still reach it here as qv::g_simulationFps;
// new code includes the world's header.
#include "Engine/WorldObject/WorldPref.h"

namespace vosk::qv {
using zarn::g_simulationFps;
}  // namespace vosk::qv
