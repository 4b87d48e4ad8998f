/*
 * Runs one step of a wheeled vehicle's move to an object: it checks the vehicle and the target,
 * enables physics, and then shares followPoint and driveCarTowards with the move to a point.
 * Missing parts are reported one by one before the drive step is tried. A target that cannot be
 * resolved fails the move, whereas the boat's move to an object ends with success in that case.
 */
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveToObject.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObject.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveTo.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/CachedCast.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kCarObjectPath = "AIPlanInterpreter/EntryCarMoveToObject";
}  // namespace

bool EntryCarMoveToObject::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    auto* move = cachedCast<BAPAMoveToObject>(statement);
    if (const MoveStart start = startVehicleMove(move, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    Information* info = vehicleInformationOf(bot);
    // Each plug-in type has its own bit, and both bits must be set: a vehicle with only the mobile
    // bit fails the comparison below. Control information is left out of the mask, so its absence
    // is first reported and then handled after the drive step.
    const uint32_t needed = (1u << IPTMobile) | (1u << IPTPhysical);
    if (info == nullptr || resolvedInformation(move->getObject()) == nullptr ||
        (info->getPlugInFlags() & needed) != needed) {
        finished = true;
        success = false;
        return true;
    }
    if (info->getPlugIn(IPTControlInfo) == nullptr)
        reportAIAssertion(kCarObjectPath, __LINE__, "botControlInfo", "Has no control information plugin");
    if (info->getPlugIn(IPTMobile) == nullptr)
        reportAIAssertion(kCarObjectPath, __LINE__, "botMobile", "Has no mobile information");
    if (info->getPlugIn(IPTPhysical) == nullptr)
        reportAIAssertion(kCarObjectPath, __LINE__, "botPhysical", "Has no physical information");
    AIObjectPlugIn* physics = physicalObjectOf(*info);
    if (physics == nullptr)
        reportAIAssertion(kCarObjectPath, __LINE__, "objectPhysical", "Object has no physical");
    else
        enableVehiclePhysics(*info, *physics);
    // The target is resolved again after physics has been enabled, so followPoint is not reached
    // with one that no longer resolves.
    if (resolvedInformation(move->getObject()) == nullptr) {
        finished = true;
        success = false;
        return true;
    }
    zarn::Vec2 direction;
    // Near the object the drive is released, and the statement goes on until its break condition.
    if (!followPoint(*move, bot, *info, false, false, success, finished, direction)) return true;
    success = driveCarTowards(bot, *info, *move, direction);
    // A part the drive needs is missing (reported above): the move fails.
    if (!success && info->getPlugIn(IPTControlInfo) == nullptr) finished = true;
    return true;
}

}  // namespace vosk::qv::ai
