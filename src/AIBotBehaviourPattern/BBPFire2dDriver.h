#pragma once
// The firing plan generator of the driver of a ground vehicle whose gun is worked from another
// seat: its plans place and turn the vehicle so that the gun position can fire.
#include <vector>

#include "AIBotBehaviourPattern/BBPFire.h"

namespace vosk::qv::ai {

class BBPFire2dDriver final : public BBPFire {
public:
    explicit BBPFire2dDriver(int id);
    int getImplementationType() const override { return 3; }
    // The driver is always prepared with large bore false.
    void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) override;
    BotScript* createPlan(Bot* bot) override;
    bool isLargeBore(const Bot* bot) const;

private:
    std::vector<unsigned char> mLargeBore;
};

}  // namespace vosk::qv::ai
