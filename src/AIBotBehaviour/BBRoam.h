#pragma once
// Sends the bot towards the strongest enemy unit its side knows of and it has not spotted itself.
// The units around the bot's vehicle fall into eight overlapping compass sectors (four bounded by
// the axes, four by the diagonals); the sector holding the strongest unit gives the target (a tie
// with an earlier sector goes to the later one on a coin flip). Urgency 0.8 while there is a
// target, else 0; the weight is not read. The target is the behaviour's object for the bot.
#include <array>
#include <list>

#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/BBPRoam.h"

namespace vosk::qv::ai {

class BBRoam final : public BotBehaviour {
public:
    BBRoam(unsigned char id, unsigned char priority, BBPRoam* generator, std::list<unsigned char> bits,
           UrgeCurve* curve, float* inhibitors);
    // A short update gives up roaming (0); a full one chooses the target and prepares the
    // generator: a ground bot with the target's position, an aircraft with the target itself.
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;

    // The two sectors of a direction (dx, dz) on the ground plane: 0 .. 3 by the signs of dz and dx,
    // 4 .. 7 by those of the diagonal components. A value not below 0 (no number included) counts
    // as not negative.
    static std::array<int, 2> sectorsOf(float dx, float dz);

private:
    // Gives up roaming for the bot: urgency 0, changed target as the generator was initiated.
    float stop(Bot* bot);
};

}  // namespace vosk::qv::ai
