#pragma once
// Turns a vehicle's view into the direction its scout behaviour gives it, senses there and marks
// the bot as scouting. A vehicle that turns on the spot turns itself towards the direction while
// its camera cannot yaw there. The direction is kept per bot, normalised (zero stays zero); a
// running scouting plan is kept while its direction is within about 18 degrees of the one given.
#include <vector>

#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BAPCombiner;
class Information;

class BBPScout : public BBPPattern {
public:
    explicit BBPScout(int id);
    virtual void init(const zarn::Vec3& direction, Bot* bot);
    zarn::Vec3 getDirection(Bot* bot) const;
    BotScript* createPlan(Bot* bot) override;

protected:
    // What both scout plans are built from: the bot's record, its direction and controls.
    struct Scouting {
        Information* record = nullptr;
        zarn::Vec3 direction{0.0f, 0.0f, 0.0f};
        unsigned long long look = 0;
        unsigned long long drive = 0;
    };
    // The steps both plans begin with: the guard, the bot check, the vehicle's released move and
    // trigger (`releaseVehicle`), the running plan kept (`kept` is then set) or dropped, and what the
    // plan needs. False when there is to be no new plan.
    bool prepare(Bot* bot, bool releaseVehicle, BotScript*& kept, Scouting& scouting);
    // Adds the scouting statements to the group: the mark, the look along the direction and the
    // sense once the view is within 10 degrees of it on the ground plane.
    void addScanning(BAPCombiner& group, const Scouting& scouting) const;
    // The plan's root: the body labelled with the direction, the generator's own.
    BotScript* scoutingRoot(BAPStatement* body, const Scouting& scouting);

private:
    std::vector<zarn::Vec3> mDirections;
};

}  // namespace vosk::qv::ai
