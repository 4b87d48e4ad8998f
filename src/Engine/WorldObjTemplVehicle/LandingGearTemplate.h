#pragma once
// The class id of landing gear templates, by which turning parts know they belong to landing gear;
// the classes themselves are in LandingGear.h.
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
