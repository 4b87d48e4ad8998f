#pragma once
#include "AIBotBehaviourPattern/BBPScout.h"

namespace vosk::qv::ai {

// The soldier's scout generator: it keeps its look direction as the vehicles' does.
class BBPScoutInfantery final : public BBPScout {
public:
    explicit BBPScoutInfantery(int id) : BBPScout(id) {}
    void init(const zarn::Vec3& direction, Bot* bot) override;
};

}  // namespace vosk::qv::ai
