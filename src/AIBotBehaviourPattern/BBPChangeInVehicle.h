#pragma once
// What the landing-craft and teleport change plans share: the bot never moves in them. A plan
// either takes another seat of the bot's vehicle, by pressing that seat's select key, or takes the
// bot out of the vehicle in the generator's own way. Every plan is labelled with its target; a
// later request for the same target gets the held plan back, valid or not.
#include <vector>

#include "AIBotBehaviourPattern/PendingNode.h"
#include "AIBotBehaviourPattern/PlanGenerator.h"

namespace vosk::qv::ai {

class BBPChangeInVehicle : public BBPPattern {
public:
    // Prepares the generator for the bot: the place the plan is about (the seat to move to, or the
    // place the bot leaves from) and whether the bot changes seat (else it leaves).
    void init(unsigned int handle, bool sameVehicle, Bot* bot);
    BotScript* createPlan(Bot* bot) final;
    // The bot's target and same-vehicle flag (none and false outside the tables).
    unsigned int getTarget(Bot* bot) const;
    bool getSameVehicle(Bot* bot) const;

protected:
    explicit BBPChangeInVehicle(int id);
    // The generator's source path for its reports.
    virtual const char* sourcePath() const = 0;
    // What is done for the bot just before a plan is built.
    virtual void beforeBuilding(Bot* /*bot*/) {}
    // The body beside the change interrupt that takes the bot out of the vehicle.
    virtual plan_nodes::PendingStatement leave(Bot* bot) = 0;

private:
    std::vector<unsigned int> mTargets;
    std::vector<bool> mSameVehicle;
};

}  // namespace vosk::qv::ai
