#pragma once
// The game's environment service, made by the AI main object's init. Its queries of the world
// come with the AI's knowledge of it.
#include "AIKnowledge/IAIEnvironment.h"

namespace vosk::qv::ai {

class QVEnvironment : public IAIEnvironment {
public:
    QVEnvironment() = default;
};

}  // namespace vosk::qv::ai
