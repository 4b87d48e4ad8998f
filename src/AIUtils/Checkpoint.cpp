/*
 * Records places in plain globals, keeping the text's pointer rather than a copy, so the text must
 * outlive its entry.
 */
#include "AIUtils/Checkpoint.h"

namespace vosk::qv::ai {

int currentCheckpoint = 0;
const char* codeCheckpointsStr[kCheckpointMask + 1] = {};
int codeCheckpointsInt[kCheckpointMask + 1] = {};

void checkpointPassed(const char* text) { checkpointPassed(text, 0); }

void checkpointPassed(const char* file, int line) {
    // The mask wraps 7 to 0.
    currentCheckpoint = (currentCheckpoint + 1) & kCheckpointMask;
    codeCheckpointsStr[currentCheckpoint] = file;
    codeCheckpointsInt[currentCheckpoint] = line;
}

}  // namespace vosk::qv::ai
