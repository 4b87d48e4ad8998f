/*
 * Builds the one-input form from the input's mask bit and reports completion at once when run.
 */
#include "AIBotActionPlan/Actions/BAPAResetControls.h"

#include "AIBotActionPlan/BotInput.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

BAPAResetControls::BAPAResetControls(zarn::io::PlayerInputMap input, int creatorId)
    : BAPAction(creatorId, inputMaskBit(input)), mInput(input) {
    // Clearing the lowest set bit leaves zero for a single bit (8 & 7 is 0, 12 & 11 is 8); an
    // empty mask would pass that too, hence its own test.
    if (m_controls == 0 || (m_controls & (m_controls - 1)) != 0)
        reportAIAssertion("AIBotActionPlan/BAPAResetControls", 68, "!(m_controls & (m_controls-1))",
                          "Only one control is allowed to be reseted");
}

bool BAPAResetControls::execute(Bot*, bool& success, bool& finished) {
    checkpointPassed("AIBotActionPlan/BAPAResetControls", 101);
    success = true;
    finished = true;
    return true;
}

}  // namespace vosk::qv::ai
