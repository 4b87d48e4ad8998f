#pragma once
// Class ids of the vehicle part templates.
#include <cstdint>

namespace vosk::zarn::world {

inline constexpr uint32_t CID_EngineTemplate = 38006;
inline constexpr uint32_t CID_FloatingBundleTemplate = 38008;
inline constexpr uint32_t CID_SpringTemplate = 38017;
inline constexpr uint32_t CID_WingTemplate = 38019;
inline constexpr uint32_t CID_LandingGearTemplate = 38062;

}  // namespace vosk::zarn::world
