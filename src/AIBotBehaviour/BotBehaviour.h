#pragma once
// The base of the bots' behaviours. One behaviour object serves every bot of the vehicle kinds
// that list it and keeps what differs between bots in tables indexed by the bot's id, sized once
// from the AI settings' bot count (ids outside are reported once and answered neutrally). It keeps
// its id and priority in one byte each, its plan generator, the bit list it was made with, its
// urge curve and inhibitor row (a factor per behaviour id); the curve and the row are not its own.
// Its owner, the AI's settings, destroys it through the virtual destructor; the plan generator
// made for it goes with it.
#include <list>
#include <vector>

#include "AIBot/UrgencyGenerator.h"
#include "AIBotBehaviourPattern/BotSlots.h"

namespace vosk::qv::ai {

class BotScript;
class PlanGenerator;
class UrgeCurve;
class Information;

class BotBehaviour : public UrgencyGenerator {
public:
    BotBehaviour(unsigned char id, unsigned char priority, PlanGenerator* generator = nullptr,
                 std::list<unsigned char> bits = {}, UrgeCurve* curve = nullptr, float* inhibitors = nullptr);
    ~BotBehaviour() override;
    BotBehaviour(const BotBehaviour&) = delete;
    BotBehaviour& operator=(const BotBehaviour&) = delete;

    float getUrgency(Bot* bot) override;
    float getActiveUrgency(Bot* bot) override;
    float updateActiveUrgency(Bot* bot) override;
    bool hasChangedTarget(Bot* bot) override;
    // With an active urgency of 0: whether the urgency is above 0; else whether the urgency is 0 or
    // urgency / active lies outside [low, high] (a bound itself, or no number, is no change).
    bool quotientChanged(Bot* bot, float low, float high) override;
    // Both a changed target and a changed quotient; the quotient is not looked at without the
    // former.
    bool hasChanged(Bot* bot, float low, float high) override;
    UrgencyGenerator* getChosenGenerator() override { return this; }
    // Un-initiates the plan generator for the bot; urgency 0, active urgency 0.0001, target
    // changed, no object.
    void reset(Bot* bot) override;

    // Computes and stores the bot's urgency with the weight the bot grants the behaviour (always
    // above 0), and prepares the plan generator for the bot. The stored value is what counts.
    // Behaviours whose own rating is not built yet rate the weight itself on a full update, and 0
    // (generator un-initiated) on a short one; without a plan generator they rate 0.
    virtual float calculateUrgency(Bot* bot, bool fullUpdate, float weight);
    // The bot's plan: the held plan under the plan lock; else the generator's plan, owned by the
    // behaviour when returned; null without one. The bot's current plan is the behaviour's during
    // the call.
    virtual BotScript* generatePlan(Bot* bot);
    virtual bool isParallel(unsigned char) { return false; }
    // Whether the behaviour can serve a bot whose vehicle has this information.
    virtual bool isAplicable(Information* vehicle);

    // The index of the behaviour in a vehicle kind's behaviour table and in inhibitor rows.
    unsigned char getId() const { return mId; }
    // The priority bucket the bot evaluates it in first.
    unsigned char getPriority() const { return mPriority; }
    PlanGenerator* getPlanGenerator() const { return mpGenerator; }
    UrgeCurve* getUrgeCurve() const { return mpCurve; }
    float* getInhibitors() const { return mpInhibitors; }
    const std::list<unsigned char>& getBitList() const { return mBits; }
    // The object the behaviour is about for the bot, -1 for none (and without an objects table).
    unsigned int getObject(int botId) const;

protected:
    // The number of bots the settings allow, 0 without settings: the size of a per-bot table.
    static size_t botCapacity();
    // The bot's index in the per-bot tables, or -1.
    int slot(Bot* bot) const { return mSlots.index(bot); }
    void setUrgency(Bot* bot, float urgency);
    void setChangedTarget(Bot* bot, bool changed);
    // Gives the behaviour its objects table (every entry -1), for the behaviours that track one.
    void allocateObjects();
    void setObject(Bot* bot, unsigned int object);
    // The same by the bot's index in the tables.
    void setObjectAt(int index, unsigned int object);
    // Sets every bot's urgency and changed-target flag (for the kinds whose start values differ).
    void setAllBots(float urgency, bool changedTarget);
    // The number of bots the tables hold.
    int botCount() const { return int(mSlots.size()); }
    // The short update of the kinds that keep their rating while their generator stays
    // initiated: the target counts unchanged; 0 once the generator is not initiated.
    float keepWhileInitiated(Bot* bot);
    // For a behaviour that lends its plan generator to a member behaviour it owns: the member lets
    // go of it, so that only the owner destroys it.
    static void releasePlanGenerator(BotBehaviour& member) { member.mpGenerator = nullptr; }

    // A bot keeps a vehicle (or a seat of one) it has just taken for this long before it weighs
    // leaving it (the first hits on a vehicle under fire do not drive it straight out again), and a
    // vehicle it has just got out of is no place for it for this long.
    static constexpr float kSettleTime = 3.0f;
    static constexpr float kReentryPause = 30.0f;
    // The bot sits in a vehicle or a seat it took less than the settling time ago.
    static bool settlingIn(Bot* bot);
    // The vehicle (the handle of its record) is the one the bot got out of within the pause.
    static bool justLeft(Bot* bot, unsigned int vehicle);

private:
    unsigned char mId;
    unsigned char mPriority;
    BotSlots mSlots;
    std::vector<unsigned int> mObjects;
    bool mHasObjects = false;
    PlanGenerator* mpGenerator;
    std::list<unsigned char> mBits;
    std::vector<float> mUrgencies;
    float* mpInhibitors;
    std::vector<bool> mTargetChanged;
    std::vector<float> mActiveUrgencies;
    UrgeCurve* mpCurve;
};

}  // namespace vosk::qv::ai
