#pragma once
// What the fuzz targets that feed the AI's vocabulary line by line share: the vocabulary registered
// once in the process with its output going to a sink, and each input's lines taken on an AI made
// anew.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "AI/Module/AIModule.h"
#include "Engine/Core/Debug.h"
#include "engine/console/ConsoleObjects.h"
#include "../ScriptLines.h"

namespace korrin_fuzz {

inline void registerAIVocabularyOnce() {
    static const bool registered = [] {
        static std::ostringstream sink;
        vosk::zarn::setChannelStream(&sink);
        vosk::zarn::mainConsoleObjects.registerConsoleObjects(vosk::qv::ai::aiConsoleObjects());
        return true;
    }();
    (void)registered;
}

// The length of the input's first `maxLines` lines; the AI is made anew for them.
inline size_t takeAIScriptLines(const uint8_t* data, size_t size, int maxLines) {
    const size_t length = lengthOfLines(data, size, maxLines);
    vosk::qv::ai::Module::reset();
    return length;
}

}  // namespace korrin_fuzz
