#pragma once
// The idle plan generators: a plan that keeps the bot's controls released until another behaviour
// takes over. An aircraft that moves or is airborne also keeps flying towards where it was when
// the plan was made, at no less than its idle altitude. The kind tells the idle behaviour which
// preparation the generator takes.
#include <vector>

#include "AIBotBehaviourPattern/PlanGenerator.h"

namespace vosk::qv::ai {

class BBPIdle : public BBPPattern {
public:
    explicit BBPIdle(int id) : BBPPattern(id) {}
    // 1 surface vehicles, 2 aircraft, 3 soldiers; 0 for none of them.
    virtual int getType() const { return 0; }
};

// Surface vehicles: releases every control, for ever. A held plan of another behaviour stays with
// the bot, for its decision making to destroy.
class BBPIdle2d final : public BBPIdle {
public:
    explicit BBPIdle2d(int id) : BBPIdle(id) {}
    int getType() const override { return 1; }
    void init(Bot* bot) { setInitiated(bot, true); }
    BotScript* createPlan(Bot* bot) override;
};

// Aircraft: releases look and trigger and, while the aircraft moves or is airborne, flies on
// towards its place at no less than the bot's idle altitude (100 until the bot is prepared).
class BBPIdle3d final : public BBPIdle {
public:
    explicit BBPIdle3d(int id);
    int getType() const override { return 2; }
    void init(float altitude, Bot* bot);
    BotScript* createPlan(Bot* bot) override;
    // The bot's idle altitude (0 for a bot outside the tables).
    float getIdleAltitude(Bot* bot) const;

private:
    std::vector<float> mIdleAltitudes;
};

// Soldiers: releases every control, for ever.
class BBPIdleInfantery final : public BBPIdle {
public:
    explicit BBPIdleInfantery(int id) : BBPIdle(id) {}
    int getType() const override { return 3; }
    void init(Bot* bot) { setInitiated(bot, true); }
    BotScript* createPlan(Bot* bot) override;
};

}  // namespace vosk::qv::ai
