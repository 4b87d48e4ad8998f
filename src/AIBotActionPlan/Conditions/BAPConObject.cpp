/*
 * Helpers shared by the conditions on a known object: they look up records through
 * informationManager, read positions and measure distances and directions. A lookup gives null
 * when the manager is missing, so callers have to check each record before using it.
 */
#include "AIBotActionPlan/Conditions/BAPConObject.h"

#include <cmath>
#include <string>

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

Information* BAPConObject::resolve() const {
    return informationManager != nullptr ? informationManager->getInformation(mHandle) : nullptr;
}

Information* BAPConObject::equipmentOf(Bot* bot) {
    if (bot == nullptr || informationManager == nullptr) return nullptr;
    return informationManager->getInformation(bot->getCurrentEquipment());
}

// Reporting does not stop the evaluation; null is still returned and the caller has to handle it.
Information* BAPConObject::requireEquipment(Bot* bot, const char* path) {
    Information* equipment = equipmentOf(bot);
    if (equipment == nullptr) reportAIAssertion(path, 0, "equipment", "Bot has no equipment");
    return equipment;
}

// The record is used unchecked, so it must not be null.
zarn::Vec3 knownPosition(Information* information, bool estimate) {
    const auto* mobile = estimate ? static_cast<const IPIMobile*>(information->getPlugIn(IPTMobile)) : nullptr;
    if (mobile == nullptr) return zarn::Vec3(information->getPosition());
    zarn::Pos3 expected;
    mobile->getPositionEstimate(expected);
    return zarn::Vec3(expected);
}

void BAPConObject::assertHandle(const char* path, int line, const char* expression, bool proper,
                                const char* complaint) const {
    // The text is built only on failure and lives until the call returns: handle 7 with the
    // complaint " is gone" reports "7 is gone".
    if (!proper) reportAIAssertion(path, line, expression, (std::to_string(mHandle) + complaint).c_str());
}

bool withinSquared(const zarn::Vec3& a, const zarn::Vec3& b, bool flat, float minimumSquared, float maximumSquared) {
    const float dx = a.x - b.x, dy = flat ? 0.0f : a.y - b.y, dz = a.z - b.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    // The bounds must come in already squared: for 10 to 50 pass 100 and 2500, and offsets of 30
    // and 40 give 2500, which is still inside.
    return minimumSquared <= d2 && d2 <= maximumSquared;
}

zarn::Vec3 normaliseForCondition(const zarn::Vec3& v, float zeroBelow) {
    const float s = v.dot(v);
    if (std::fabs(s - 1.0f) < 1.1920929e-7f) return v;
    // Keeps the division below away from a zero length; the default limit matches a length of
    // about 1.2e-7.
    if (std::fabs(s) < zeroBelow) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    const float length = std::sqrt(s);
    return zarn::Vec3(v.x / length, v.y / length, v.z / length);
}

}  // namespace vosk::qv::ai
