#pragma once
// The behaviour kinds the behaviour factories build by name. Each takes the plan generator of its
// family; their own ratings and plans come with their kinds (until then they rate as the base).
#include <vector>

#include "AIBotBehaviour/BBAvoid.h"
#include "AIBotBehaviour/BBBailOut.h"
#include "AIBotBehaviour/BBChange.h"
#include "AIBotBehaviour/BBChangeLandingCraft.h"
#include "AIBotBehaviour/BBChangeTeleport.h"
#include "AIBotBehaviour/BBFire.h"
#include "AIBotBehaviour/BBFire3d.h"
#include "AIBotBehaviour/BBFireArtilleryDriver.h"
#include "AIBotBehaviour/BBFireInfantery.h"
#include "AIBotBehaviour/BBFireLargeBore.h"
#include "AIBotBehaviour/BBFireUnarmed.h"
#include "AIBotBehaviour/BBIdle.h"
#include "AIBotBehaviour/BBRoam.h"
#include "AIBotBehaviour/BBScout.h"
#include "AIBotBehaviour/BBTakeCover.h"
#include "AIBotBehaviour/BBTakeCover3d.h"
#include "AIBotBehaviour/BBTakeCoverInfantry.h"
#include "AIBotBehaviourPattern/BBPScoutInfantery.h"
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/BBPFire.h"
#include "AIBotBehaviourPattern/BBPFireInfantery.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"

namespace vosk::qv::ai {

// Following the bot's waypoint list: as urgent as the list is for the bot's position, scaled by
// the radio's local go, hold-position and wait orders, by the memory's order factor when the bot
// was ordered to it, and by the weight.
class BBMoveTo : public BotBehaviour {
public:
    BBMoveTo(unsigned char id, unsigned char priority, BBPGotoWaypoint* generator, std::list<unsigned char> bits,
             UrgeCurve* curve, float* inhibitors)
        : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors) {}
    // A full update rates the list and initiates the plan generator while the rating is above 0
    // (un-initiating it otherwise, and adding nothing to the move inclination); a short one keeps
    // the last rating while the generator stays initiated and adds it.
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
};

// Never chosen (its urgency stays 0) and without plans: it feeds the bot's wish to move with a
// fixed urgency per bot, rated from the waypoint list while the side's commander has the bot
// ordered away from where it is, and scaled by the same factors at every full update.
class BBMoveToFixed : public BotBehaviour {
public:
    BBMoveToFixed(unsigned char id, unsigned char priority);
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
    float getFixedUrgency(Bot* bot) const;

private:
    std::vector<float> mFixedUrgency;
};

// The kinds without a bit list.
#define KORRIN_BEHAVIOUR_WITHOUT_BITS(Name, Generator)                                                      \
    class Name : public BotBehaviour {                                                                      \
    public:                                                                                                 \
        Name(unsigned char id, unsigned char priority, Generator* generator, UrgeCurve* curve,              \
             float* inhibitors)                                                                             \
            : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {}                               \
    }
KORRIN_BEHAVIOUR_WITHOUT_BITS(BBMedicAssist, PlanGenerator);
#undef KORRIN_BEHAVIOUR_WITHOUT_BITS

}  // namespace vosk::qv::ai
