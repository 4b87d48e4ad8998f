/*
 * Reports an assertion at each execution and returns true without touching its arguments, success
 * and finished included.
 */
#include "AIPlanInterpreter/Main/Entries/EntryCarMoveToDirection.h"

#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

bool EntryCarMoveToDirection::execute(BotScript*, Bot*, bool&, bool&) {
    reportAIAssertion("AIPlanInterpreter/EntryCarMoveToDirection", __LINE__, "false", "No implementation");
    return true;
}

}  // namespace vosk::qv::ai
