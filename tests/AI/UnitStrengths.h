#pragma once
// Stand-in units carry no weapons for their armament to read: a test gives a unit its battle
// strengths (and, when given, its strategic ones) as the armament would, and the unit records
// already made take them at once.
#include <vector>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace korrin_test {

inline void giveUnitStrengths(vosk::qv::ai::AIObject* object, const std::vector<int>& battle,
                              const std::vector<int>& strategic = {}) {
    namespace ai = vosk::qv::ai;
    auto* unit = object != nullptr ? dynamic_cast<ai::AIObjectUnit*>(object->getPlugIn(ai::AOKUnit)) : nullptr;
    if (unit == nullptr) return;
    for (size_t i = 0; i < battle.size(); ++i) unit->setBattleStrength(static_cast<int>(i), battle[i]);
    for (size_t i = 0; i < strategic.size(); ++i) unit->setStrategicStrength(static_cast<int>(i), strategic[i]);
    auto* real = dynamic_cast<ai::AIObjectReal*>(object);
    if (real == nullptr) return;
    for (int side = 0; side <= ai::AIObject::kMaxSide; ++side)
        if (ai::Information* record = ai::informationOf(real->heldHandle(side)))
            if (auto* known = static_cast<ai::IPIUnit*>(record->getPlugIn(ai::IPTUnit))) known->calculateStrengths();
}

}  // namespace korrin_test
