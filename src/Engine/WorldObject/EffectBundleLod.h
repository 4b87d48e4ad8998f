#pragma once
// What the object manager's frustum query reads of effect bundle templates, without the classes:
// their class id and a reader of their level-of-detail distance, which the effect classes set when
// they are linked in.
#include <cstdint>

namespace vosk::zarn::world {

inline constexpr uint32_t CID_EffectBundleTemplate = 38004;

// The level-of-detail distance of the template whose implementation for CID_EffectBundleTemplate
// is given; null until the effect classes are part of the program.
inline float (*effectBundleLodDistance)(void* implementation) = nullptr;

}  // namespace vosk::zarn::world
