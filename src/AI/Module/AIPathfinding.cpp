#include "AI/AIPathfinding.h"

namespace vosk::qv::ai {

// No search is held yet, so there is nothing to give back.
bool AIPathfinding::reset() { return true; }

}  // namespace vosk::qv::ai
