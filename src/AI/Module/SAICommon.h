#pragma once
// What the commander's three source files share: the assertions' source name and the game time.
#include "AIStrategic/SAI.h"

namespace vosk::qv::ai::sai {

inline constexpr const char* kSAIPath = "AIStrategic/SAI";

inline float aiGameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

}  // namespace vosk::qv::ai::sai
