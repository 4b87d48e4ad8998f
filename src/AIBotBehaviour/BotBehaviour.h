#pragma once
// The base of the bots' behaviours. Each keeps its id and priority in one byte each, its plan
// generator, urgency curve and inhibitors (a float per behaviour id, not owned) and the bit list
// it was built with, and per bot (by bot id, sized by the maximum number of bots when it is made;
// other ids are ignored) a current and an active urgency and a changed-target flag. Their owner,
// the AI's settings, destroys them through the virtual destructor. The plan generator made for a
// behaviour is the behaviour's; the curve is not.
#include <list>
#include <vector>

#include "AIBot/UrgencyGenerator.h"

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

    // The index of the behaviour in a bot's behaviour array.
    unsigned char getId() const { return mId; }
    // The index in the bot's priority list.
    unsigned char getPriority() const { return mPriority; }
    PlanGenerator* getPlanGenerator() const { return mpGenerator; }
    UrgeCurve* getUrgeCurve() const { return mpCurve; }
    float* getInhibitors() const { return mpInhibitors; }
    const std::list<unsigned char>& getBitList() const { return mBits; }

    // Recomputes the bot's current urgency with the bot's factor for this behaviour: the factor
    // times the curve at 0 (0 without a curve).
    virtual void calculateUrgency(Bot* bot, bool fullUpdate, float factor);
    // A new plan for the bot, owned by the behaviour when returned, or null when it has none. It may
    // return the bot's current plan, which the bot hands to the behaviour for the call. A behaviour
    // without plans of its own has none.
    virtual BotScript* generatePlan(Bot* bot);
    // Whether the behaviour can serve a bot whose equipment has this information.
    virtual bool isAplicable(Information* equipment);

    float getUrgency(Bot* bot) override;
    float getActiveUrgency(Bot* bot) override;
    float updateActiveUrgency(Bot* bot) override;
    bool hasChangedTarget(Bot* bot) override;
    // With an active urgency of 0: whether the current one is above 0; else whether the current
    // one is 0 or current / active lies outside [low, high].
    bool quotientChanged(Bot* bot, float low, float high) override;
    // Both a changed target and a changed quotient.
    bool hasChanged(Bot* bot, float low, float high) override;
    UrgencyGenerator* getChosenGenerator() override { return this; }
    // Un-initiates the plan generator for the bot; urgency 0, active urgency 0.0001, target changed.
    void reset(Bot* bot) override;

protected:
    // The bot's slot in the per-bot tables, or -1 for an id outside them.
    int slot(Bot* bot) const;
    void setUrgency(Bot* bot, float urgency);
    float curveAtZero() const;

private:
    unsigned char mId;
    unsigned char mPriority;
    PlanGenerator* mpGenerator;
    std::list<unsigned char> mBits;
    UrgeCurve* mpCurve;
    float* mpInhibitors;
    std::vector<float> mUrgencies;
    std::vector<float> mActiveUrgencies;
    std::vector<bool> mTargetChanged;
};

}  // namespace vosk::qv::ai
