/*
 * Builds the action around one input, whose mask bit becomes the action's controls.
 */
#include "AIBotActionPlan/BAPAResetControls.h"

#include "AIBotActionPlan/BotInput.h"
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

BAPAResetControls::BAPAResetControls(zarn::io::PlayerInputMap input, int creatorId)
    : BAPAction(creatorId, inputMaskBit(input)), mSingle(true), mInput(input) {
    // Clearing the lowest set bit must leave nothing: 8 & 7 is 0, but 12 & 11 leaves 8.
    if (m_controls == 0 || (m_controls & (m_controls - 1)) != 0)
        reportAIAssertion("AIBotActionPlan/BAPAResetControls", __LINE__, "!(m_controls & (m_controls-1))",
                          "Only one control is allowed to be reseted");
}

}  // namespace vosk::qv::ai
