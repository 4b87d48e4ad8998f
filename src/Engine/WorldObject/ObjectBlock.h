#pragma once
// The smallest block size of the world object pool: the largest of the world's own classes. Every
// class of a library above whose storage comes from the pool reserves its size
// (WorldObjectBlockReservation, ObjectMemory.h), and the pool takes the largest of them all.
#include <algorithm>
#include <cstddef>

#include "Engine/WorldObject/Object.h"

namespace vosk::zarn::world {

inline constexpr size_t WorldObjectBlockSize =
    std::max({sizeof(Object), sizeof(CompositeObject), sizeof(PlayerObject)});

}  // namespace vosk::zarn::world
