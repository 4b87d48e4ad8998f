#pragma once
// The interface is the world's: Engine/WorldObject/ILodObject.h. This path is kept only for the
// game object sources that still include it here; new code includes the world's header.
#include "Engine/WorldObject/ILodObject.h"
