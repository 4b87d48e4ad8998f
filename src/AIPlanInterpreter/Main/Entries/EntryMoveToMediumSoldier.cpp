/*
 * Walks a soldier along its path by writing its position directly, one step per call. The pose is
 * handled in two halves: the wanted one is requested from the bot, while the one the object has
 * now sets the speed and the placing. Distance to the point then picks one of three ways to move,
 * and placeCarriedSoldier applies the result.
 */
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMediumSoldier.h"

#include <cmath>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/InfanteryControl.h"
#include "AIPlanInterpreter/Main/InfanteryMoveSteps.h"
#include "AIPlanInterpreter/Main/MediumMoves.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kMediumSoldierPath = "AIPlanInterpreter/EntryMoveToMediumSoldier";
// Nearer than this to its point, with a step beyond it, the soldier walks on along its nose.
constexpr float kSoldierCreep = 0.5f;
}  // namespace

bool EntryMoveToMediumSoldier::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kMediumSoldierPath, __LINE__);
    BAPAMoveTo* move = nullptr;
    zarn::world::IObject* body = nullptr;
    bool result = true;
    AIObject* object =
        beginCarriedMove(statement, bot, kMediumSoldierPath, true, move, body, success, finished, result);
    if (object == nullptr) return result;
    Information& info = *vehicleInformationOf(bot);
    reportUnlessCapable(*object, AOKPhysical, kMediumSoldierPath, __LINE__, "object->isPhysical()",
                        "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, kMediumSoldierPath, __LINE__, false);
    infanteryResetControls(*bot->getPlayerInput(), true, false, false);

    zarn::Pos3 at = body->getAbsolutePosition();
    zarn::Vec2 d(0.0f, 0.0f);
    float r = 0.0f;
    if (!nextMediumPoint(*move, bot, zarn::Vec2(at.x, at.z), d, r, success, finished)) return true;
    if (arrivedAt(*move, r)) {
        // An intermediate point leaves the statement running; only the end of the bot's path
        // finishes it.
        finished = bot->reachedEndOfPath();
        return true;
    }
    reportUnlessCapable(*object, AOKMobile, kMediumSoldierPath, __LINE__, "object->isMobile()",
                        "Object is not mobile.");
    // The pose asked for now is taken later: this step walks in the present one.
    bot->requestSoldierPose(static_cast<SoldierPose>(chooseInfanteryPose(*move, bot, info, false)));
    // The same pose value scales the speed and is handed to placeCarriedSoldier, so pace and
    // posture agree within the step.
    const int pose = object->getSoldierPose();
    // A time step of 0.1, a top speed of 5 and a pose factor of 0.5 give a step of 0.25.
    const float step = aiTimeStep() * topSpeedOf(*object) * poseSpeedFactor(pose);
    const zarn::Mat4& frame = body->getAbsoluteTransformation();
    zarn::Vec3 f;
    // Dividing the offset by r makes it a unit direction: with d = (3, 4), r = 5 and a step of 1
    // the soldier moves by (0.6, 0.8) and faces the same way.
    if (step <= r) {
        at.x += step * d.x / r;
        at.z += step * d.y / r;
        f = zarn::Vec3(d.x / r, 0.0f, d.y / r);
    } else if (r > kSoldierCreep) {
        at.x += d.x;
        at.z += d.y;
        f = zarn::Vec3(d.x, 0.0f, d.y);
    } else {
        at.x += kSoldierCreep * frame[8];
        at.z += kSoldierCreep * frame[10];
        // So close to the point the offset gives no steady facing, so the present forward row is
        // kept, including its vertical part.
        f = zarn::Vec3(frame[8], frame[9], frame[10]);
    }
    placeCarriedSoldier(*object, bot, *move, frame, at, info.getPosition().y, zarn::normalisedByEngineRule(f), pose);
    return true;
}

}  // namespace vosk::qv::ai
