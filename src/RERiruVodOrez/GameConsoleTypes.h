#pragma once
// The game's enumerations as command arguments and printed values.
#include <string>

#include "RERiruVodOrez/GameEnums.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn {

// One word compared exactly; an unknown word is GPM_CQ. A value outside 1 to 4 prints nothing.
template <>
struct ConsoleType<qv::GamePlayMode> {
    static constexpr const char* name = "GamePlayMode";
    static void parse(const std::string& text, qv::GamePlayMode& value) {
        std::string word;
        ConsoleType<std::string>::parse(text, word);
        value = qv::gamePlayModeFromText(word);
    }
    static std::string format(qv::GamePlayMode value) {
        return value >= qv::GPM_CTF && value <= qv::GPM_COOP ? qv::gamePlayModeText(value) : std::string();
    }
};

// One word compared exactly; an unknown word is CTNumTypes.
template <>
struct ConsoleType<qv::ConnectionType> {
    static constexpr const char* name = "ConnectionType";
    static void parse(const std::string& text, qv::ConnectionType& value) {
        std::string word;
        ConsoleType<std::string>::parse(text, word);
        value = qv::connectionTypeFromText(word);
    }
    static std::string format(qv::ConnectionType value) { return qv::connectionTypeText(value); }
};

}  // namespace vosk::zarn
