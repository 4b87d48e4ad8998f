#include "AIPlanInterpreter/Main/Entries/EntryTankMoveToObject.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPAMoveToObject.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "AIPlanInterpreter/Main/Entries/EntryTankMoveTo.h"
#include "AIPlanInterpreter/Main/VehicleEntries.h"
#include "AIUtils/CachedCast.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kTankObjectPath = "AIPlanInterpreter/EntryTankMoveToObject";
}  // namespace

bool EntryTankMoveToObject::execute(BotScript* statement, Bot* bot, bool& success, bool& finished) {
    checkpointPassed(kTankObjectPath, __LINE__);
    auto* move = cachedCast<BAPAMoveToObject>(statement);
    if (const MoveStart start = startVehicleMove(move, bot, success, finished); start != MoveStart::Go)
        return start == MoveStart::Done;
    // Without the parts driving needs the move fails before anything is switched on.
    Information* known = vehicleInformationOf(bot);
    if (known != nullptr && !hasDriveParts(*known)) {
        success = false;
        finished = true;
        return true;
    }
    Information* info = prepareTrackedVehicle(bot, kTankObjectPath, __LINE__, success, finished);
    if (info == nullptr) return true;
    if (resolvedInformation(move->getObject()) == nullptr) {
        success = false;
        finished = true;
        return true;
    }
    zarn::Vec2 direction;
    // Near the object the drive is released, and the statement goes on until its break condition.
    if (!followPoint(*move, bot, *info, true, false, success, finished, direction)) return true;
    if (!driveTankTowards(bot, *info, *move, direction, 30.0f, success) || !success) return true;
    rememberTankMotion(*info, *move);
    return true;
}

}  // namespace vosk::qv::ai
