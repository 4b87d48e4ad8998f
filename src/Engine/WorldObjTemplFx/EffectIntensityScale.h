#pragma once
// The game's intensity scale of effects ("game.intensityScale"), as the emitters read it: the game
// sets the reader when it is linked in; without it the scale is 1.
namespace vosk::zarn::world {

inline float (*effectIntensityScale)() = nullptr;

}  // namespace vosk::zarn::world
