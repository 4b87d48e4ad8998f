#pragma once
// The class id of spring templates, for code that only needs to tell springs apart; the classes
// themselves are in Spring.h.
#include "Engine/WorldPhysics/VehicleTemplateIds.h"

namespace vosk::zarn::world {

// The physics node of a spring.
class PhysicsSpring;

}  // namespace vosk::zarn::world
