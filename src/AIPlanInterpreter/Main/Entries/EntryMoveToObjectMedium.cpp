/*
 * Carries a land vehicle towards an object, one step per call, for as long as the object's record
 * can be resolved. The shared start, physics stop and control reset run first, so they take effect
 * even on a call that then ends the statement or waits. nextMediumPoint gives the offset to the
 * next point and carryLandVehicle does the moving and placing.
 */
#include "AIPlanInterpreter/Main/Entries/EntryMoveToObjectMedium.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/MediumMoves.h"
#include "AIPlanInterpreter/Main/TankControl.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kMediumObjectPath = "AIPlanInterpreter/EntryMoveToObjectMedium";
}  // namespace

bool EntryMoveToObjectMedium::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    BAPAMoveToObject* move = nullptr;
    zarn::world::IObject* body = nullptr;
    bool result = true;
    AIObject* object =
        beginCarriedMove(statement, bot, kMediumObjectPath, false, move, body, success, finished, result);
    if (object == nullptr) return result;
    Information& info = *vehicleInformationOf(bot);
    reportUnlessCapable(*object, AOKMobile, kMediumObjectPath, __LINE__, "botObject->isMobile()", "No mobile bot");
    reportUnlessCapable(*object, AOKPhysical, kMediumObjectPath, __LINE__, "botObject->isPhysical()",
                        "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, info.getSide(), kMediumObjectPath, __LINE__, true);
    TankControl::resetControls(bot->getPlayerInput(), true, false, false);
    // An object that no longer resolves ends the statement as a success, not as a failure.
    if (resolvedInformation(move->getObject()) == nullptr) {
        success = true;
        finished = true;
        return true;
    }
    const zarn::Pos3 at = info.getPosition();
    zarn::Vec2 d(0.0f, 0.0f);
    float r = 0.0f;
    if (!nextMediumPoint(*move, bot, zarn::Vec2(at.x, at.z), d, r, success, finished)) return true;
    if (arrivedAt(*move, r)) {
        // Being near the object does not end the move: the statement stays open, so the vehicle
        // sets off again once a later call finds it no longer arrived.
        finished = false;
        return true;
    }
    // The heading is passed as a unit vector, which needs r above 0; keep this below the arrival
    // test.
    carryLandVehicle(*object, *body, bot, *move, at, d, r, zarn::Vec3(d.x / r, 0.0f, d.y / r), false);
    return true;
}

}  // namespace vosk::qv::ai
