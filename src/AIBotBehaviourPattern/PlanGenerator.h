#pragma once
// The plan generators of the bots' behaviours. A generator serves the one behaviour it was made
// for (its id is the behaviour's) and every bot of that behaviour, keeping per bot whether it
// has been prepared ("initiated") for the bot. Every node of a plan it builds carries its id, so
// that it recognises its own plan later.
#include <cstdint>
#include <vector>

#include "AIBotBehaviourPattern/BotSlots.h"

namespace vosk::zarn {
class Pos3;
class Vec3;
}  // namespace vosk::zarn

namespace vosk::qv::ai {

class Bot;
class BotScript;
class BAPCondition;
class BAPStatement;
class Information;
class WaypointList;
namespace waypoint_plans {
struct VehiclePlanParts;
}

class PlanGenerator {
public:
    // The bot's new plan (owned by the generator), its current plan reused, or null. Called only
    // for an initiated bot; the bot's current plan is the generator's during the call.
    virtual BotScript* createPlan(Bot* bot) = 0;
    virtual bool isInitiated(Bot* bot) = 0;
    virtual void unInit(Bot* bot) = 0;
    virtual void forceInitiated(Bot* bot) = 0;
    virtual ~PlanGenerator() = default;
};

// The bookkeeping every generator shares: one initiated flag per bot, all false at first, and
// the behaviour's id.
class BBPPattern : public PlanGenerator {
public:
    explicit BBPPattern(int id);
    BBPPattern(const BBPPattern&) = delete;
    BBPPattern& operator=(const BBPPattern&) = delete;

    bool isInitiated(Bot* bot) final;
    void unInit(Bot* bot) final;
    void forceInitiated(Bot* bot) final;
    int getId() const { return mId; }

protected:
    // Sets the bot's flag (the generators' own init).
    void setInitiated(Bot* bot, bool on);

    // The steps the generators build their plans from; each generator uses them in its own order.
    // The plan's root belongs to the generator while these run.
    //
    // Not initiated for the bot: drops the bot's recorder and context and its plan. True when it
    // did (the plan is then null).
    bool dropPlanIfNotInitiated(Bot* bot);
    // Reports a bot that is not a main bot, naming the generator's own source file.
    static void checkBotKind(Bot* bot, const char* sourcePath,
                             const char* message = "Bot has not BotMain.h implementation");
    // The bot's current plan when it is valid and this generator built it, else null.
    BotScript* reusablePlan(Bot* bot) const;
    // Destroys the bot's plan when it has been invalidated.
    void discardInvalidPlan(Bot* bot);
    // Clears the bot's plan recorder and script context.
    static void freshContext(Bot* bot);
    // Makes the generator the first owner of a plan it has just built (null passes).
    BotScript* adopt(BotScript* root);
    // Destroys the bot's plan as its owner and leaves it none.
    void destroyPlan(Bot* bot);
    // The per-bot tables' size and index.
    const BotSlots& slots() const { return mSlots; }

    // What the plans read of the bot's vehicle: its record (null when it is not known), the
    // maximum speed of its mobile template, the drive controls of its control template (bit n
    // for input n, widened with its sign to the control mask) and its radius; 0 for each where
    // the record or the template is missing.
    static Information* vehicleOf(Bot* bot);
    static float maxSpeedOf(const Information* vehicle);
    static unsigned long long driveControlsOf(const Information* vehicle);
    static float radiusOf(const Information* vehicle);
    // Reports a failed allocation of a plan's statement.
    static void allocationFailed();

private:
    BotSlots mSlots;
    std::vector<bool> mInitiated;
    int mId;
};

// Avoiding a collision: the vehicles' and the soldier's generators (BBPAvoidCollision.h).
class BBPAvoidCollision;

// Following the bot's waypoints: the soldier's, the land vehicle's, the boat's and the aircraft's
// generators (BBPGotoWaypoint.h).
class BBPGotoWaypoint : public BBPPattern {
public:
    explicit BBPGotoWaypoint(int id) : BBPPattern(id) {}
    ~BBPGotoWaypoint() override;
    // Prepares the generator for the bot.
    virtual void init(Bot* bot) { setInitiated(bot, true); }

protected:
    // The target a running plan's root records, or null when the root is no move-to wrapper.
    static const zarn::Pos3* movedToTarget(BotScript* running);
    // After the list's goal moved on from a running plan's target: the plan stays (Keep) while the
    // new goal (an object's place in space, a point in the plane) lies within the keep distance;
    // beyond it the plan is destroyed for a rebuild (Rebuild); a lost object, a missing goal or a
    // kind the generator does not serve is reported and gives no plan (None; the plan is destroyed
    // but for a missing goal).
    enum class GoalMove { Keep, Rebuild, None };
    GoalMove compareMovedGoal(Bot* bot, WaypointList& list, const zarn::Pos3& target, float keepSquared);
    // A vehicle bot's waypoint list, with its vehicle's plan parts read for the bot and this
    // generator (checking the bot's kind against the generator's source file); null when the
    // generator is not initiated for the bot, and null with the plan destroyed and the context
    // made fresh when there is no list or no vehicle to read.
    WaypointList* vehicleWaypoints(Bot* bot, const char* sourcePath, waypoint_plans::VehiclePlanParts& parts);
    // Before a new plan: the old one destroyed and the context made fresh; false when the list
    // is in error, which gives no plan.
    bool clearForNewPlan(Bot* bot, WaypointList& list);
};

}  // namespace vosk::qv::ai
