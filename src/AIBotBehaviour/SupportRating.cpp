/*
 * Gives the support behaviours null-tolerant lookups and plain arithmetic: a missing manager, bot
 * or timer yields null or 0 instead of a failure, so callers test the result and not the
 * singletons.
 */
#include "AIBotBehaviour/SupportRating.h"

#include <cfloat>
#include <cmath>

#include "AI/IAITimer.h"
#include "AIBot/Bot.h"
#include "AIBot/SpottedObject.h"

namespace vosk::qv::ai::support {

Information* recordOf(unsigned int handle) {
    return informationManager != nullptr ? informationManager->getInformation(handle) : nullptr;
}

Information* equipmentOf(Bot* bot) { return bot != nullptr ? recordOf(bot->getCurrentEquipment()) : nullptr; }

float distanceBetween(const zarn::Pos3& a, const zarn::Pos3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

const IPIPhysical* physicalOf(const Information& record) {
    return static_cast<const IPIPhysical*>(record.getPlugIn(IPTPhysical));
}

const IPIUnit* unitOf(const Information& record) { return static_cast<const IPIUnit*>(record.getPlugIn(IPTUnit)); }

// Returns the handles by value and leaves out null entries, so the result can be shorter than the
// bot's own list.
std::vector<unsigned int> spottedEnemies(Bot* bot) {
    std::vector<unsigned int> handles;
    for (const Bot::SpottedObject* spotted : bot->getSpottedEnemyObjects())
        if (spotted != nullptr) handles.push_back(spotted->getHandle());
    return handles;
}

// A negative denominator takes the same way as 0. So 6 / 3 gives 2, 6 / 0 gives the largest float
// and 0 / 0 gives 0.
float quotient(float num, float den) {
    if (den > 0.0f) return num / den;
    return num > 0.0f ? FLT_MAX : 0.0f;
}

float gameTime() { return IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f; }

}  // namespace vosk::qv::ai::support
