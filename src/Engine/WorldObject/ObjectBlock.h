#pragma once
// The block size of the world object pool: the largest of the classes allocated from it. Every
// class whose storage comes from the pool joins the list here, and its allocation checks that it
// fits.
#include <algorithm>
#include <cstddef>

#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObjTemplBase/EntryPoint.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObjTemplBase/RotationalBundle.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SpawnPoint.h"
#include "Engine/WorldObject/Object.h"

namespace vosk::zarn::world {

inline constexpr size_t WorldObjectBlockSize = std::max({sizeof(Object), sizeof(CompositeObject), sizeof(PlayerObject),
                                                         sizeof(SimpleObject), sizeof(SpawnPoint), sizeof(EntryPoint),
                                                         sizeof(Bundle), sizeof(RotationalBundle), sizeof(Camera), sizeof(FreeCamera)});

}  // namespace vosk::zarn::world
