#pragma once
// What the take-cover generators of vehicles and soldiers share: per bot, the danger and the
// cover point their behaviour gives them, and the plain plan of going there, labelled as taking
// cover from that danger.
#include <cstdint>

#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "AIBotBehaviourPattern/TakeCoverTargets.h"

namespace vosk::qv::ai {

class TakeCoverPattern : public BBPPattern {
public:
    explicit TakeCoverPattern(int id) : BBPPattern(id), mTargets(slots()) {}

    // Hides from a place: the generator is initiated for the bot.
    void init(Bot* bot, const zarn::Pos3& dangerPosition, const zarn::Pos3& coverPoint, unsigned int coverHandle);
    // Hides from an enemy: initiated only while its handle resolves.
    void init(Bot* bot, unsigned int dangerHandle, const zarn::Pos3& coverPoint, unsigned int coverHandle);

    const TakeCoverTargets& targets() const { return mTargets; }

protected:
    // The move to the bot's cover point (its own place when no cover object was found) within its
    // radius, driven by the controls, under a take-cover label of the danger; the held plan goes.
    BotScript* moveToCover(Bot* bot, unsigned long long controls, bool soldier);

private:
    TakeCoverTargets mTargets;
};

}  // namespace vosk::qv::ai
