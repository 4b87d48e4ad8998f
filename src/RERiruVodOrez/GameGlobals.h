#pragma once
// Globals of the game layer.
namespace vosk::qv {

// The simulation rate in steps per second.
inline float g_simulationFps = 30.0f;

}  // namespace vosk::qv
