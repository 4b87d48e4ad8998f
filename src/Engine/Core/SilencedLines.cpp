/*
 * Each scope saves its thread's flag and puts it back, so nested scopes must end in reverse order.
 */
#include "Engine/Core/SilencedLines.h"

namespace vosk::zarn {

namespace {
thread_local bool tSilenced = false;
}

SilencedLines::SilencedLines(bool on) : mBefore(tSilenced) { tSilenced = tSilenced || on; }

SilencedLines::~SilencedLines() { tSilenced = mBefore; }

bool SilencedLines::active() { return tSilenced; }

}  // namespace vosk::zarn
