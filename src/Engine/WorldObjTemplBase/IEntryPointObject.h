#pragma once
// The interface is the world's: Engine/WorldObject/IEntryPointObject.h. This path is kept only for the game
// object and AI sources that still include it here; new code includes the world's header.
#include "Engine/WorldObject/IEntryPointObject.h"
