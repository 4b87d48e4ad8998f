/*
 * Compares cosines instead of angles: the constructor stores the cosine of the largest allowed
 * angle, and evaluate sets the dot product of two normalised directions against it. Both
 * directions are flattened before they are normalised when only the heading counts.
 */
#include "AIBotActionPlan/Conditions/BAPCConLookDeviation.h"

#include <algorithm>
#include <cmath>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPALook.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPCConLookDeviation::BAPCConLookDeviation(BAPALook* look, float maxAngle, bool horizontal)
    : mCosine(std::cos(std::clamp(maxAngle, 0.0f, 3.1415927f))), mLook(look), mHorizontal(horizontal) {}

bool BAPCConLookDeviation::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPCConLookDeviation", 59);
    if (bot == nullptr || informationManager == nullptr ||
        informationManager->getInformation(bot->getCurrentEquipment()) == nullptr || mLook == nullptr)
        return false;
    bool valid = false;
    zarn::Vec3 d = mLook->getLookDirection(valid);
    if (!valid) return false;
    const float least = mHorizontal ? 0.0001f : 0.001f;
    if (mHorizontal) d.y = 0.0f;
    // Measured after y is dropped, so a look straight up or down has no heading left and the
    // condition does not hold.
    if (d.getMagnitude() < least) return false;
    d = zarn::normalisedByEngineRule(d);
    AIPlayer* player = bot->getPlayer();
    if (player == nullptr) return false;
    const zarn::Mat4& camera = player->getCameraTransformation();
    zarn::Vec3 f(camera[8], camera[9], camera[10]);
    if (mHorizontal) {
        f.y = 0.0f;
        if (f.getMagnitude() < 0.0001f) return false;
    }
    f = zarn::normalisedByEngineRule(f);
    // Over 0 to pi the cosine falls as the angle grows, hence "at least": a limit of 0.5 stores
    // about 0.878, and a deviation of 0.3 gives about 0.955 and holds.
    return d.dot(f) >= mCosine;
}

}  // namespace vosk::qv::ai
