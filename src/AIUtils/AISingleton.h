#pragma once
// The registration rule of the AI's singleton interfaces: the interface's constructor makes its
// part of the newest object the instance (reporting the one it replaces) and its destructor
// clears the instance, whichever object it points at.
#include "AIUtils/AIAssert.h"

namespace vosk::qv::ai {

// One interface's registration: `instance` takes `self`; a set `instance` is reported first.
template <class T>
void registerSingleton(T*& instance, T* self, const char* path, int line, const char* expression, const char* text) {
    if (instance != nullptr) reportAIAssertion(path, line, expression, text);
    instance = self;
}

}  // namespace vosk::qv::ai
