#pragma once
// Landing gear templates: only their class id so far, by which turning parts know they belong to
// landing gear.
#include <cstdint>

namespace vosk::zarn::world {

inline constexpr uint32_t CID_LandingGearTemplate = 38062;

}  // namespace vosk::zarn::world
