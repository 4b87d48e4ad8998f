/*
 * Moves a land vehicle towards the next point of its move by placing its body, with physics
 * stopped and the drive inputs released. Control passes through the start check, the lookup of
 * vehicle and body, the choice of the next point and the arrival test; only a vehicle still on its
 * way reaches carryLandVehicle. Missing capabilities are reported, but the step goes on.
 */
#include "AIPlanInterpreter/Main/EntryMoveToMedium.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPAMoveTo.h"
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
    auto* move = dynamic_cast<BAPAMoveTo*>(statement);
    if (bot != nullptr && bot->getBotType() != 0)
        reportAIAssertion(kMediumPath, __LINE__, "pRawBot->getBotType() == Bot::BotMain",
                          "Bot has not BotMain implementation");
    if (const MoveStart start = startVehicleMove(move, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    zarn::world::IObject* body = nullptr;
    AIObject* object = mediumVehicleOf(bot, body, success, finished);
    if (object == nullptr) return true;
    if ((object->getFlags() & (1u << AOKPhysical)) == 0)
        reportAIAssertion(kMediumPath, __LINE__, "object->isPhysical()", "Object is not physical.");
    stopPhysicsAtMediumDetail(*object, kMediumPath, __LINE__);
    // The body is placed directly below, so drive inputs left from before are let go; the other
    // two groups keep their values.
    TankControl::resetControls(bot->getPlayerInput(), true, false, false);

    const zarn::Pos3 at = body->getAbsolutePosition();
    zarn::Vec2 d(0.0f, 0.0f);
    float r = 0.0f;
    // When no point is found, success and finished keep what nextMediumPoint made of them.
    if (!nextMediumPoint(*move, bot, zarn::Vec2(at.x, at.z), d, r, success, finished)) return true;
    if (arrivedAt(*move, r)) {
        // Arriving at a point ends the statement only if it was the last of the path; otherwise
        // the vehicle just stays put for this call.
        finished = bot->reachedEndOfPath();
        return true;
    }
    if ((object->getFlags() & (1u << AOKMobile)) == 0)
        reportAIAssertion(kMediumPath, __LINE__, "object->isMobile()", "Object is not mobile.");
    // The offset d doubles as the wanted heading and is passed at full length, with its y as world
    // z.
    carryLandVehicle(*object, *body, bot, *move, at, d, r, zarn::Vec3(d.x, 0.0f, d.y), true);
    return true;
}

}  // namespace vosk::qv::ai
