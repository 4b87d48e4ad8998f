#pragma once
// The levels of detail at which a bot is served, from full to none.
namespace vosk::qv::ai {

enum BotLodLevel : int { BLLFull = 0, BLLMedium = 1, BLLLight = 2, BLLNone = 3 };

}  // namespace vosk::qv::ai

namespace vosk::qv::ai {

// The full name of a level ("BLLFull" ... "BLLNone"); null for any other value.
inline const char* botLodLevelName(int level) {
    constexpr const char* kNames[4] = {"BLLFull", "BLLMedium", "BLLLight", "BLLNone"};
    return level >= 0 && level < 4 ? kNames[level] : nullptr;
}

}  // namespace vosk::qv::ai
