#pragma once
// Switches the physics of the bot's current equipment on or off, for the bot's side, and ends
// (always done). Only a primary object is switched: a seat or a part is left as it is, and so is
// equipment the bot has no record of. A primary object without a physical capability is reported
// and left as it is. Its physics already as wanted is left alone.
#include "AIBotActionPlan/BAPAction.h"
#include "AIUtils/MemoryPool.h"

namespace vosk::qv::ai {

class BAPAPhysicsEnable final : public BAPAction, public AIPooled<BAPAPhysicsEnable, 10> {
public:
    explicit BAPAPhysicsEnable(bool enable) : mEnable(enable) {}
    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTPhysicsEnable; }
    bool hasDefault() const override { return true; }
    bool getEnable() const { return mEnable; }

private:
    bool mEnable;
};

}  // namespace vosk::qv::ai
