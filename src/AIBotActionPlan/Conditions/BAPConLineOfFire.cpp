/*
 * Works out an eye point in world space, then asks the environment whether the line from there to
 * the target hits anything, and answers the opposite.
 */
#include "AIBotActionPlan/Conditions/BAPConLineOfFire.h"

#include <vector>

#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIPlayer.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/AIAssert.h"
#include "Engine/Math/RigidTransform.h"

namespace vosk::qv::ai {

bool BAPConLineOfFire::evaluate(Bot* bot) {
    if (bot == nullptr) return false;
    // Only reported: a bot of another type is still evaluated.
    if (bot->getBotType() != 0)
        reportAIAssertion("AIBotActionPlan/BAPConLineOfFire", __LINE__, "rawBot->getBotType() == Bot::BotMain", "");
    Information* own =
        informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
    if (own == nullptr) return false;
    AIObject* object = own->getAIObject();
    zarn::Vec3 eye(0.0f, 0.0f, 0.0f);
    if (mNoPose) {
        AIPlayer* player = bot->getPlayer();
        if (player == nullptr) return false;
        const zarn::Mat4& camera = player->getCameraTransformation();
        // Elements 12 to 14 of the camera matrix are its translation, that is the camera's place
        // in the world.
        eye = zarn::Vec3(camera[12], camera[13], camera[14]);
    } else {
        // The pose's camera position is local to the object and is moved into the world by the
        // record's transformation; without an object the eye falls on the record's origin.
        const zarn::Vec3 local = object != nullptr ? object->getSoldierPoseCameraPosition(mPose) : zarn::Vec3(0, 0, 0);
        eye = zarn::pointOutOfRigid(own->getTransformation(), local);
    }
    IAIEnvironment* environment = IAIEnvironment::getInstance();
    // With no environment to ask, the line counts as free.
    if (environment == nullptr) return true;
    std::vector<IAIObject*> ignore;
    // The eye lies at the bot's own object, which could otherwise block the line at its start.
    if (object != nullptr) ignore.push_back(object);
    return !environment->collideLineWithWorld(zarn::Pos3(eye.x, eye.y, eye.z), mTarget, ignore,
                                              bot->getLodLevel() != BLLFull, 0.75f, true);
}

}  // namespace vosk::qv::ai
