#pragma once
// The AI's ring of code checkpoints: the last eight places the AI passed, for a debugger or a
// memory dump. The first place written after start is entry 1.
namespace vosk::qv::ai {

inline constexpr int kCheckpointMask = 7;

extern int currentCheckpoint;
extern const char* codeCheckpointsStr[kCheckpointMask + 1];
extern int codeCheckpointsInt[kCheckpointMask + 1];

// Advances the ring and records the text (with 0), or the file name and line.
void checkpointPassed(const char* text);
void checkpointPassed(const char* file, int line);

}  // namespace vosk::qv::ai
