#pragma once
// The behaviour types the behaviour manager builds by name.
#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

// The types that take the bit list.
#define KORRIN_BEHAVIOUR_WITH_BITS(Name)                                                                       \
    class Name : public BotBehaviour {                                                                         \
    public:                                                                                                    \
        Name(unsigned char id, unsigned char priority, PlanGenerator* generator, std::list<unsigned char> bits, \
             UrgeCurve* curve, float* inhibitors)                                                              \
            : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors) {}                     \
    }
KORRIN_BEHAVIOUR_WITH_BITS(BBAvoid);
KORRIN_BEHAVIOUR_WITH_BITS(BBScout);
KORRIN_BEHAVIOUR_WITH_BITS(BBFire);
KORRIN_BEHAVIOUR_WITH_BITS(BBFire3d);
KORRIN_BEHAVIOUR_WITH_BITS(BBFireInfantery);
KORRIN_BEHAVIOUR_WITH_BITS(BBFireArtilleryDriver);
KORRIN_BEHAVIOUR_WITH_BITS(BBRoam);
KORRIN_BEHAVIOUR_WITH_BITS(BBTakeCover);
KORRIN_BEHAVIOUR_WITH_BITS(BBTakeCoverInfantry);
KORRIN_BEHAVIOUR_WITH_BITS(BBTakeCover3d);
#undef KORRIN_BEHAVIOUR_WITH_BITS

class BBMoveTo : public BotBehaviour {
public:
    BBMoveTo(unsigned char id, unsigned char priority, PlanGenerator* generator, std::list<unsigned char> bits,
             UrgeCurve* curve, float* inhibitors)
        : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors) {}
};

class BBFireLargeBore : public BotBehaviour {
public:
    BBFireLargeBore(unsigned char id, unsigned char priority, PlanGenerator* generator,
                    std::list<unsigned char> bits, UrgeCurve* curve, float* inhibitors, bool flag)
        : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors), mFlag(flag) {}
    bool getFlag() const { return mFlag; }

private:
    bool mFlag;
};

// The types without a bit list.
#define KORRIN_BEHAVIOUR_WITHOUT_BITS(Name)                                                                    \
    class Name : public BotBehaviour {                                                                         \
    public:                                                                                                    \
        Name(unsigned char id, unsigned char priority, PlanGenerator* generator, UrgeCurve* curve,             \
             float* inhibitors)                                                                                \
            : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {}                                  \
    }
KORRIN_BEHAVIOUR_WITHOUT_BITS(BBMedicAssist);
KORRIN_BEHAVIOUR_WITHOUT_BITS(BBBailOut);
KORRIN_BEHAVIOUR_WITHOUT_BITS(BBChange);
KORRIN_BEHAVIOUR_WITHOUT_BITS(BBChangeLandingCraft);
KORRIN_BEHAVIOUR_WITHOUT_BITS(BBChangeTeleport);
#undef KORRIN_BEHAVIOUR_WITHOUT_BITS

// Doing nothing: its plan releases every control of the bot.
class BBIdle : public BotBehaviour {
public:
    BBIdle(unsigned char id, unsigned char priority, PlanGenerator* generator, UrgeCurve* curve, float* inhibitors)
        : BotBehaviour(id, priority, generator, {}, curve, inhibitors) {}
    // Keeps the bot's plan when it is its own release still under way, else a new release.
    BotScript* generatePlan(Bot* bot) override;
};

// Built from id and priority alone.
class BBMoveToFixed : public BotBehaviour {
public:
    BBMoveToFixed(unsigned char id, unsigned char priority) : BotBehaviour(id, priority) {}
};

class BBFireUnarmed : public BotBehaviour {
public:
    BBFireUnarmed(unsigned char id, unsigned char priority) : BotBehaviour(id, priority) {}
};

}  // namespace vosk::qv::ai
