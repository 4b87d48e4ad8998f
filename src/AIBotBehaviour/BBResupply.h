#pragma once
// Going for supplies: each supply point that serves the kind of the bot's vehicle (air, ground,
// naval or biological) is worth one over the S curves of its health and
// ammunition times its distance; the urgency is the best times the weight.
#include <list>
#include <utility>

#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

class BBResupply final : public BotBehaviour {
public:
    BBResupply(unsigned char id, unsigned char priority, PlanGenerator* generator, std::list<unsigned char>& bits,
               UrgeCurve* curve, float* inhibitors)
        : BotBehaviour(id, priority, generator, std::move(bits), curve, inhibitors) {
        bits.clear();
        allocateObjects();
    }
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;
};

}  // namespace vosk::qv::ai
