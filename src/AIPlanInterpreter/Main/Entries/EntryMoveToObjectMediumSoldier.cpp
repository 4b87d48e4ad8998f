/*
 * Walks a soldier towards an object, one step per call, ending once the object no longer resolves.
 * The offset comes from the position in the bot's record, while the step is added to the body's
 * own position; the record also supplies the height handed to placeCarriedSoldier. The speed
 * follows the pose the soldier has now, not the one requested in the same call.
 */
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMediumSoldier.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/InfanteryControl.h"
#include "AIPlanInterpreter/Main/InfanteryMoveSteps.h"
#include "AIPlanInterpreter/Main/MediumMoves.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kMediumSoldierObjectPath = "AIPlanInterpreter/EntryMoveToObjectMediumSoldier";
}  // namespace

bool EntryMoveToObjectMediumSoldier::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    BAPAMoveToObject* move = nullptr;
    zarn::world::IObject* body = nullptr;
    bool result = true;
    AIObject* object =
        beginCarriedMove(statement, bot, kMediumSoldierObjectPath, false, move, body, success, finished, result);
    if (object == nullptr) return result;
    Information& info = *vehicleInformationOf(bot);
    reportUnlessCapable(*object, AOKMobile, kMediumSoldierObjectPath, __LINE__, "botObject->isMobile()",
                        "No mobile bot");
    reportUnlessCapable(*object, AOKPhysical, kMediumSoldierObjectPath, __LINE__, "botObject->isPhysical()",
                        "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, kMediumSoldierObjectPath, __LINE__);
    infanteryResetControls(*bot->getPlayerInput(), true, false, false);
    if (resolvedInformation(move->getObject()) == nullptr) {
        // Losing the object closes the statement as a success; the physics stop and control reset
        // above have already been done by then.
        success = true;
        finished = true;
        return true;
    }
    const zarn::Pos3& position = info.getPosition();
    zarn::Vec2 d(0.0f, 0.0f);
    float r = 0.0f;
    if (!nextMediumPoint(*move, bot, zarn::Vec2(position.x, position.z), d, r, success, finished)) return true;
    if (arrivedAt(*move, r)) {
        // Arrival is a pause: the statement keeps running and the distance is measured afresh on
        // the next call.
        finished = false;
        return true;
    }
    // The request does not alter the pose read on the next line from the object, which is the one
    // this step uses.
    bot->requestSoldierPose(static_cast<SoldierPose>(chooseInfanteryPose(*move, bot, info, false)));
    const int pose = object->getSoldierPose();
    const float step = aiTimeStep() * topSpeedOf(*object) * poseSpeedFactor(pose);
    zarn::Pos3 at = body->getAbsolutePosition();
    // Unit direction to the point, used for both the step and the facing. It needs a non-zero r,
    // so it belongs after the arrival test.
    const zarn::Vec2 u(d.x / r, d.y / r);
    // With d = (0.3, 0.4), r = 0.5 and a step of 0.8 the soldier lands on the point instead of
    // passing it, and still faces (0.6, 0, 0.8). A step equal to r gives the same place by either
    // branch.
    if (step > r) {
        at.x += d.x;
        at.z += d.y;
    } else {
        at.x += step * u.x;
        at.z += step * u.y;
    }
    placeCarriedSoldier(*object, bot, *move, body->getAbsoluteTransformation(), at, position.y,
                        zarn::normalisedByEngineRule(zarn::Vec3(u.x, 0.0f, u.y)), pose);
    return true;
}

}  // namespace vosk::qv::ai
