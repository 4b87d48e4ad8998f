/*
 * Tests a sphere around the object against the world planes of a frustum kept between evaluations.
 * Its shape is set once, then its placement is renewed before the planes are read.
 */
#include "AIBotActionPlan/Conditions/BAPConObjectInsideFrustum.h"

#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

bool BAPConObjectInsideFrustum::evaluate(Bot* bot) {
    checkpointPassed("AIBotActionPlan/BAPConObjectInsideFrustum");
    if (bot == nullptr || mType != TTCamera) return false;
    Information* object = resolve();
    Information* equipment = equipmentOf(bot);
    AIPlayer* player = bot->getPlayer();
    if (object == nullptr || equipment == nullptr || player == nullptr) return false;
    // This stands after the null checks, so a failed early evaluation does not use up the set-up.
    // Later changes of equipment or view distance leave the shape as it is.
    if (mNeedsSetup) {
        mNeedsSetup = false;
        mFrustum.setupFrustum(equipment->isOfType(ITObstructedView) ? 1.5707964f : 2.0943952f, 1.0f, 0.01f,
                              player->getViewDistance());
    }
    mFrustum.transform(player->getCameraTransformation());
    const zarn::Vec3 p(object->getPosition());
    const AIObject* ai = object->getAIObject();
    const zarn::world::IObject* world = ai != nullptr ? ai->getObject() : nullptr;
    // Without a world object the radius is 0 and the test is of a point.
    const float r = world != nullptr ? world->getBoundingRadius() : 0.0f;
    for (const zarn::Plane& plane : mFrustum.mWorldPlanes)
        if (plane.distance(p) > r) return false;
    return true;
}

}  // namespace vosk::qv::ai
