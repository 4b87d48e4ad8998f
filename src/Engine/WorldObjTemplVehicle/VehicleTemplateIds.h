#pragma once
// The ids are the physics': Engine/WorldPhysics/VehicleTemplateIds.h. This path is kept only for
// the game object sources that still include it here; new code includes the physics' header.
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
