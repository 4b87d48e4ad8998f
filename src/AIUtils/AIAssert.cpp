/*
 * Passes the AI's assertion reports to the engine's debug stream under the type DTAssert.
 */
#include "AIUtils/AIAssert.h"

#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

void reportAIAssertion(const char* path, int line, const char* expression, const char* text) {
    zarn::Debug::constdebug(zarn::DTAssert, path, line, expression) << text;
}

}  // namespace vosk::qv::ai
