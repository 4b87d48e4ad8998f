#pragma once
// Firing for the driver of a vehicle whose gun sits on its first secondary object, which another
// seat mans: while somebody mans the gun part the driver rates as a large-bore gun placed at the
// gun part, with the driven vehicle's means of moving, so that it drives where the gunner can
// fire; while nobody does it rates as a bot without weapons, whose urgency is 0. The target lives
// in the large-bore member, which prepares the shared generator; the generator reports to the
// driver.
#include <memory>

#include "AIBotBehaviour/BotBehaviour.h"

namespace vosk::qv::ai {

class BBFireLargeBore;
class BBFireUnarmed;
class BBPFire;

class BBFireArtilleryDriver : public BotBehaviour {
public:
    BBFireArtilleryDriver(unsigned char id, unsigned char priority, BBPFire* generator, std::list<unsigned char> bits,
                          UrgeCurve* curve, float* inhibitors);
    ~BBFireArtilleryDriver() override;

    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) override;

    BBFireLargeBore* getLargeBore() const { return mLargeBore.get(); }
    BBFireUnarmed* getUnarmed() const { return mUnarmed.get(); }

private:
    std::unique_ptr<BBFireUnarmed> mUnarmed;
    std::unique_ptr<BBFireLargeBore> mLargeBore;
};

}  // namespace vosk::qv::ai
