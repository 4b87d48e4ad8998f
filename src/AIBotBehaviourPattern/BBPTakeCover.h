#pragma once
// Takes a ground or sea vehicle into cover: it drives by path finding to the last passable spot on
// the line from the hiding point its behaviour chose to a random point of the cover object, while
// it keeps looking at the danger. A running plan is kept while the danger is the same and has not
// moved (3 for a place, 1 for an object).
#include <cstdint>

#include "AIBotBehaviourPattern/PlanGenerator.h"
#include "AIBotBehaviourPattern/TakeCoverTargets.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {

class BBPTakeCover final : public BBPPattern {
public:
    explicit BBPTakeCover(int id);

    // Hides from a place: the generator is initiated for the bot.
    void init(Bot* bot, const zarn::Pos3& dangerPosition, const zarn::Pos3& hidingPoint, unsigned int coverHandle);
    // Hides from an object: initiated only while its handle resolves, whose place is then taken.
    void init(Bot* bot, unsigned int dangerHandle, const zarn::Pos3& hidingPoint, unsigned int coverHandle);
    BotScript* createPlan(Bot* bot) override;

    // The per-bot cover handles, hiding points, danger places, danger handles and danger kinds.
    const TakeCoverTargets& targets() const { return mTargets; }

private:
    TakeCoverTargets mTargets;
};

}  // namespace vosk::qv::ai
