#pragma once
// Holds while a vehicle of the kept path-finding type may stand where the object is (on the
// ground plane). The type is the object's own when the condition is made from the handle alone;
// a handle that names no mobile object is reported then, keeps type -1, and such a condition holds
// without asking the maps. A forgotten object holds.
#include "AIBotActionPlan/Conditions/BAPConObject.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPConObjectValidPosition final : public BAPConObject, public AIPooled<BAPConObjectValidPosition, 10> {
public:
    explicit BAPConObjectValidPosition(unsigned int handle);
    BAPConObjectValidPosition(unsigned int handle, int vehicleNumber)
        : BAPConObject(handle), mVehicleNumber(vehicleNumber) {}
    bool evaluate(Bot* bot) override;
    int getConditionType() const override { return 28; }
    int getVehicleNumber() const { return mVehicleNumber; }

private:
    int mVehicleNumber = -1;
    bool mProper = true;
};

}  // namespace vosk::qv::ai
