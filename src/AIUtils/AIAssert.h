#pragma once
// The AI's non-fatal assertion report, for headers that must stay light: the expression and the
// text are reported under the source path, and execution goes on.
namespace vosk::qv::ai {

void reportAIAssertion(const char* path, int line, const char* expression, const char* text);

}  // namespace vosk::qv::ai
