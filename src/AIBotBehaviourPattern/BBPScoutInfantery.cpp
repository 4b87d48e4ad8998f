#include "AIBotBehaviourPattern/BBPScoutInfantery.h"

#include <new>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/Actions/BAPASoldierPose.h"
#include "AIBotActionPlan/Actions/BAPAResetControls.h"
#include "AIBotActionPlan/Combiners/BAPCombinerParallel.h"
#include "AIBotActionPlan/Combiners/BAPCombinerSerial.h"
#include "AIBotActionPlan/Conditions/BAPConTrue.h"
#include "AIBotBehaviourPattern/CoverPlanParts.h"
#include "Engine/Math/Random.h"

namespace vosk::qv::ai {

// The same preparation as the vehicles': the direction, normalised, and the initiated flag.
void BBPScoutInfantery::init(const zarn::Vec3& direction, Bot* bot) { BBPScout::init(direction, bot); }

int BBPScoutInfantery::fireObjectsThreshold(float draw) { return int(1.0f + 9.0f * draw); }

BotScript* BBPScoutInfantery::createPlan(Bot* bot) {
    BotScript* kept = nullptr;
    Scouting scouting;
    if (!prepare(bot, false, kept, scouting)) return kept;
    const int id = getId();
    auto* body = reportedNode(new (std::nothrow) BAPCombinerSerial(id));
    if (body == nullptr) return nullptr;
    body->addStatement(reportedNode(new (std::nothrow) BAPAResetControls(true, false, true, id)));
    // Looking, sensing and the pose beside them: standing, lying under the fire of enough objects,
    // crouching at danger.
    auto* scanning = reportedNode(new (std::nothrow) BAPCombinerParallel(id));
    if (scanning != nullptr) {
        addScanning(*scanning, scouting);
        scanning->addStatement(reportedNode(new (std::nothrow) BAPASoldierPose(
            SPStanding, SPLying, fireObjectsThreshold(zarn::Rand.getUniform()), SPCrouching, 0.0f,
            reportedNode(new (std::nothrow) BAPConTrue), reportedNode(new (std::nothrow) BAPConTrue), id)));
    }
    body->addStatement(scanning);
    return scoutingRoot(body, scouting);
}

}  // namespace vosk::qv::ai
