#pragma once
// The bot module's own pseudo-random generator, which only hearing draws from: seeded with
// 1973272912 at start-up and apart from the engine's shared generator.
#include "Engine/Math/Random.h"

namespace vosk::qv::ai::hearing {

zarn::Random& randomGenerator();

}  // namespace vosk::qv::ai::hearing
