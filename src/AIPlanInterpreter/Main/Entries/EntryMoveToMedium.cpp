/*
 * Carries a land vehicle one step along a path on each call. beginCarriedMove turns the statement
 * into the move, the AI object and its body, or yields no object and the value to return. Physics
 * and player input are then silenced, nextMediumPoint supplies the offset d and distance r to the
 * path point, and carryLandVehicle does the placing.
 */
#include "AIPlanInterpreter/Main/Entries/EntryMoveToMedium.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveTo.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIPlanInterpreter/Main/MediumMoves.h"
#include "AIPlanInterpreter/Main/TankControl.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"
#include "Engine/WorldObject/IObject.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kMediumPath = "AIPlanInterpreter/EntryMoveToMedium";
}  // namespace

bool EntryMoveToMedium::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kMediumPath, __LINE__);
    BAPAMoveTo* move = nullptr;
    zarn::world::IObject* body = nullptr;
    bool result = true;
    AIObject* object = beginCarriedMove(statement, bot, kMediumPath, true, move, body, success, finished, result);
    if (object == nullptr) return result;
    reportUnlessCapable(*object, AOKPhysical, kMediumPath, __LINE__, "object->isPhysical()", "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, kMediumPath, __LINE__);
    TankControl::resetControls(bot->getPlayerInput(), true, false, false);

    const zarn::Pos3 at = body->getAbsolutePosition();
    zarn::Vec2 d(0.0f, 0.0f);
    float r = 0.0f;
    if (!nextMediumPoint(*move, bot, zarn::Vec2(at.x, at.z), d, r, success, finished)) return true;
    if (arrivedAt(*move, r)) {
        // Reaching a point ends the statement only if the bot's path ends there; otherwise it
        // stays open for a later call.
        finished = bot->reachedEndOfPath();
        return true;
    }
    reportUnlessCapable(*object, AOKMobile, kMediumPath, __LINE__, "object->isMobile()", "Object is not mobile.");
    // The wanted heading is the flat offset at its full length, not divided by r.
    carryLandVehicle(*object, *body, bot, *move, at, d, r, zarn::Vec3(d.x, 0.0f, d.y), true);
    return true;
}

}  // namespace vosk::qv::ai
