#include "AIBotBehaviourPattern/BBPBailOut.h"

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/PlanNodes.h"
#include "AIBotBehaviourPattern/PendingNode.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

BotScript* BBPBailOut::createPlan(Bot* bot) {
    using namespace plan_nodes;
    if (dropPlanIfNotInitiated(bot)) return nullptr;
    checkBotKind(bot, "AIBotBehaviourPattern/BBPBailOut");
    // A valid plan of this generator goes on; a valid foreign one goes. An invalidated plan is left
    // to the decision making.
    if (bot->hasPlan()) {
        if (BotScript* running = bot->getPlan(); running != nullptr && running->getCreatorId() == getId())
            return running;
        destroyPlan(bot);
    }
    freshContext(bot);
    bot->resetAllControls(true, true, true);
    const int id = getId();
    PendingStatement serial = make<BAPCombinerSerial>(id);
    PendingStatement use = pressOnce(zarn::io::PIUse, 1ull << zarn::io::PIUse, id);
    PendingStatement update = make<BAPAUpdateVehicle>(id);
    if (!fill(serial, use, update)) return nullptr;
    return adopt(serial.release<BotScript>());
}

}  // namespace vosk::qv::ai
