#pragma once
// The firing plan generator of a soldier on foot. Per bot it keeps two records: the firing state,
// which tells the plan builders what the next plan must do (target, weapon, shots, whether and
// where to move, the pose and where to aim), and the data record, the books of the decision the
// soldier is carrying out (decision and step, the recent decisions, throw timing and the cover
// portal the decision uses).
#include <vector>

#include "AIBot/Bot.h"
#include "AIBotActionPlan/BAPVariable.h"
#include "AIBotBehaviourPattern/BBPFire.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class Weapon;
class BAPStatement;
class IAIObject;
class Information;
class IPIControlInfo;
class IPIPhysical;

class BBPFireInfantery final : public BBPFire {
public:
    // What the next plan must do. Every field has a value from the start; a state is only ever
    // replaced as a whole.
    struct FiringState {
        unsigned int target = 0xFFFFFFFFu;  // the target's information handle
        int weaponIndex = -1;               // in the equipment's weapon list; -1 none
        int shotCount = -1;                 // shots or throws to fire; 0 none; -1 no limit
        bool setPose = false;               // the plan imposes the pose
        SoldierPose pose = SPNone;
        bool approach = false;            // the plan closes in on the target
        bool movingAway = false;          // backing off from a target that is too close
        bool aimCheck = false;            // the drive and aim inputs share none: steer and aim at once
        bool goToFiringPosition = false;  // walk to the firing position first
        zarn::Vec3 firingPosition{0.0f, 0.0f, 0.0f};
        bool lineOfFireCheck = false;  // the approach checks the line of fire
        bool aimAtPoint = false;       // aim at the aim point, not at the target object
        zarn::Vec3 aimPoint{0.0f, 0.0f, 0.0f};
        float firingPositionSize = 0.0f;  // the bot's path-position reach plus the soldier's radius
    };

    // The decision under way and its books.
    struct Data {
        struct FireDecision {
            int decision = 0;
        };
        // The recently finished decisions, newest first, in a fixed ring: at most eight are kept
        // after a trim, and a ninth may stand until the next one. Adding to a full ring drops the
        // oldest.
        class History {
        public:
            static constexpr int kCapacity = 9;
            static constexpr int kKept = 8;
            void pushFront(FireDecision decision);
            // Drops the oldest entries down to eight.
            void trim();
            void clear() { mSize = 0; }
            int size() const { return mSize; }
            bool empty() const { return mSize == 0; }
            // 0 is the newest.
            const FireDecision& operator[](int i) const { return mEntries[(mHead + i) % kCapacity]; }

        private:
            FireDecision mEntries[kCapacity];
            int mHead = 0;
            int mSize = 0;
        };

        Data() = default;
        Data(const Data&) = default;
        Data& operator=(const Data&) = default;
        ~Data() { history.clear(); }

        float decisionTime = 0.0f;  // game time of the last plan call that reached the decision
        int decision = 0;           // 0 .. 7
        History history;
        int step = 0;  // 0 not started, 1 moving to a position, 2 moving away, 3 firing
        float lastThrowTime = 0.0f;
        float throwDelay = 10.0f;                      // seconds after the last throw before the next throwing decision
        zarn::Vec3 portalDirection{0.0f, 0.0f, 0.0f};  // from the portal firing position to the portal
        zarn::Vec3 lastTargetPosition{0.0f, 0.0f, 0.0f};
        int shotsAtStart = 0;  // the soldier's shots with the weapon when the firing step began
        unsigned int targetSector = 0xFFFFFFFFu;
        int attackPortal = -1;
    };

    explicit BBPFireInfantery(int id);
    ~BBPFireInfantery() override;
    int getImplementationType() const override { return 5; }
    // Stores the bot's target, preferred weapon and the shared pair; for a bot that is not
    // initiated also starts its decision record afresh (decision and step 0, last throw 0, throw
    // delay 10) and forgets its firing state's target; then marks the bot initiated.
    void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) override;
    BotScript* createPlan(Bot* bot) override;

    // The bot's records; null for a bot outside the tables.
    FiringState* getFiringState(const Bot* bot);
    Data* getData(const Bot* bot);

    // The fire sub-plan: hold the pose, aim at the target (or the aim point), pull the trigger when
    // the aim is precise, reload or let the weapon cool, keep the bot's books after each trigger
    // action, until the target is dead or the shot limit is reached. The weapon variable holds the
    // weapon, the target variable the state's target; the aim variables are not used. Null when
    // the weapon's fire input is no player input (reported, naming the weapon) or the root cannot
    // be had.
    BAPStatement* createFirePlan(Bot* bot, const FiringState* state, BAPVariable<Weapon*>* weaponVariable,
                                 BAPVariable<unsigned int>* targetVariable, BAPVariable<bool>* aimValid,
                                 BAPVariable<zarn::Vec3>* aimDirection, Weapon* weapon, Information* equipment,
                                 IPIControlInfo* controlInfo, Information* target, IPIPhysical* targetPhysical);

    // The soldier's attack plan from his stored firing state, under a fire label owned by the
    // generator: the controls released, the weapon taken and reloaded when needed, then the tactic
    // the state asks for (fire in place, walk to the firing position first, close in while aiming,
    // or chase the target). The option is handed to every line-of-fire test. Null when the bot's
    // equipment, its armament, body or control information, the target or the weapon is missing,
    // or when the plan would fire in place without firing.
    BAPStatement* createPlanInternal(Bot* bot, bool lineOfFire);

    // A reachable position `distance` from the target on the line from the target through
    // `from`, turning off it by up to 90 degrees to either side in steps of 15 when the way is
    // blocked on the vehicle's path-finding map; `from` (at height 0) when no trace succeeds.
    static void calculateAwayPosition(const zarn::Pos3& from, const zarn::Pos3& target, int vehicleNumber,
                                      zarn::Vec3& position, float distance);

private:
    struct Attack;
    struct Situation;
    struct Decision;
    // The decision machine: updates the bot's data record, writes the new firing state and tells
    // whether the soldier gives the target up (false) or wants a plan for the state (true).
    bool decide(Situation& s, Data& d, const FiringState& previous, FiringState& next);
    // Whether the new state needs another plan than the one the bot runs.
    bool needsNewPlan(Bot* bot, const FiringState& previous, const FiringState& next, const Weapon* primary) const;
    // Destroys the bot's plan and answers none.
    BotScript* giveUp(Bot* bot);
    // The tactics' parts of the attack plan; null when nothing could be built.
    BAPStatement* aimedApproach(const Attack& attack);
    BAPStatement* pursuit(const Attack& attack);
    BAPStatement* firePlanOf(const Attack& attack, bool withAimVariables);

    std::vector<FiringState> mFiringStates;
    std::vector<Data> mData;
    // The objects a plan call's line tests pass by (the soldier, the target, the vehicle the target
    // sits in): kept between calls so that no call allocates.
    std::vector<IAIObject*> mIgnore;
};

}  // namespace vosk::qv::ai
