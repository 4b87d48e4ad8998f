#pragma once
// Whether anybody sits in a vehicle, as a side knows it.
#include <cstdint>

namespace vosk::qv::ai {

// The handle's record (a secondary part stands for its primary object, as the side knows that):
// false when it does not resolve or has no unit capability; true when the primary object's unit
// or the unit of one of its parts, as the side knows them, is occupied by a player or a bot.
bool vehicleOccupied(uint32_t handle, int side);

}  // namespace vosk::qv::ai
