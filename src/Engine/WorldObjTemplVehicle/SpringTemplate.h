#pragma once
// Springs: what the game layer's debug functions need so far.
#include <cstdint>

namespace vosk::zarn::world {

// The template class of springs.
inline constexpr uint32_t CID_SpringTemplate = 38017;

// The state of one spring of a spring object.
class PhysicsSpring;

}  // namespace vosk::zarn::world
