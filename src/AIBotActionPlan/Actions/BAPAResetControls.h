#pragma once
// Releases inputs: either one given input, which it then claims in its controls, or the groups
// move, look and trigger of the bot's vehicle kind, claiming none. An interpreter entry carries it
// out; run on its own it ends at once and releases nothing.
#include "AIBotActionPlan/BAPAction.h"
#include "AIUtils/MemoryPool.h"
#include "Engine/Io/PlayerInput.h"

namespace vosk::qv::ai {

class BAPAResetControls final : public BAPAction, public AIPooled<BAPAResetControls, 10> {
public:
    BAPAResetControls(bool resetMove, bool resetLook, bool resetTrigger, int creatorId)
        : BAPAction(creatorId), mResetMove(resetMove), mResetLook(resetLook), mResetTrigger(resetTrigger) {}
    // An input outside the masks leaves the mask empty, which is reported.
    BAPAResetControls(zarn::io::PlayerInputMap input, int creatorId);

    bool execute(Bot* bot, bool& success, bool& finished) override;
    BAPStatementType getId() const override { return BAPSTResetControls; }
    bool hasDefault() const override { return false; }

    // Whether the statement was built for one input (and that input has a bit).
    bool hasSingleInput() const { return m_controls != 0; }
    zarn::io::PlayerInputMap getInput() const { return mInput; }
    bool resetMove() const { return mResetMove; }
    bool resetLook() const { return mResetLook; }
    bool resetTrigger() const { return mResetTrigger; }

private:
    bool mResetMove = false;
    bool mResetLook = false;
    bool mResetTrigger = false;
    zarn::io::PlayerInputMap mInput = zarn::io::PlayerInputMap(0);
};

}  // namespace vosk::qv::ai
