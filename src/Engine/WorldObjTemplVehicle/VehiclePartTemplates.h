#pragma once
// The class ids of the vehicle part templates, by which template tools tell them apart.
#include <cstdint>

namespace vosk::zarn::world {

inline constexpr uint32_t CID_EngineTemplate = 38006;
inline constexpr uint32_t CID_SpringTemplate = 38017;
inline constexpr uint32_t CID_WingTemplate = 38019;

}  // namespace vosk::zarn::world
