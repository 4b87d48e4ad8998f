#pragma once
// The levels of detail at which a bot is served, from full to none.
#include "AIUtils/EnumText.h"

namespace vosk::qv::ai {

enum BotLodLevel : int { BLLFull = 0, BLLMedium = 1, BLLLight = 2, BLLNone = 3 };

// The levels by full name, short name or digit; BLLNone has no digit, so "3" is unknown like any
// other word and reads as BLLNone with a warning. A value outside the four writes nothing and warns.
inline constexpr EnumText kBotLodLevelTexts[] = {
    {"BLLFull", BLLFull},     {"Full", BLLFull, EnumText::Read},     {"0", BLLFull, EnumText::Read},
    {"BLLMedium", BLLMedium}, {"Medium", BLLMedium, EnumText::Read}, {"1", BLLMedium, EnumText::Read},
    {"BLLLight", BLLLight},   {"Light", BLLLight, EnumText::Read},   {"2", BLLLight, EnumText::Read},
    {"BLLNone", BLLNone},     {"None", BLLNone, EnumText::Read}};

inline std::istream& operator>>(std::istream& in, BotLodLevel& level) {
    return readEnum(in, level, kBotLodLevelTexts, BLLNone, " is an unknown BotLodLevel.");
}
inline std::ostream& operator<<(std::ostream& out, BotLodLevel level) {
    return writeEnum(out, level, kBotLodLevelTexts, " is an unknown BotLodLevel.");
}

// The full name of a level ("BLLFull" ... "BLLNone"); null for any other value.
inline const char* botLodLevelName(int level) { return enumName(kBotLodLevelTexts, level); }

}  // namespace vosk::qv::ai
