#pragma once
// The firing plan generator of a bot that works the weapons of a ground vehicle's seat. It keeps
// per bot whether the target came from the side's knowledge rather than the bot's own sightings
// (large bore), which only the large-bore behaviour sets.
#include <vector>

#include "AIBotBehaviourPattern/BBPFire.h"

namespace vosk::qv::ai {

class BBPFire2d final : public BBPFire {
public:
    explicit BBPFire2d(int id);
    int getImplementationType() const override { return 2; }
    // Large bore false.
    void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) override;
    void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag, bool largeBore);
    BotScript* createPlan(Bot* bot) override;
    // The bot's large-bore flag (false for a bot outside the tables).
    bool isLargeBore(const Bot* bot) const;

private:
    std::vector<unsigned char> mLargeBore;
};

}  // namespace vosk::qv::ai
