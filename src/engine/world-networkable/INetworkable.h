#pragma once
// The interface is the world's: Engine/WorldObject/INetworkable.h. This path is kept only for the
// game object sources that still include it here (with the network manager they reached through
// it); new code includes the world's header.
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/WorldObject/INetworkable.h"
