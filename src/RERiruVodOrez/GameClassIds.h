#pragma once
// The class ids of the game layer's own classes, which the layers below compare a player's class with.
#include <cstdint>

namespace vosk::zarn::world {
inline constexpr uint32_t CID_QVPlayer = 50154;
}
