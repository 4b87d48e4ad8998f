#pragma once
// The game's enumerations as command arguments and printed values.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "RERiruVodOrez/GameEnums.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::qv {
// A 32-bit unsigned value that the commands show as "U32".
using zarn::U32;
}  // namespace vosk::qv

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

// The kit words of the stream reader; an unknown word is 5 with a warning. A value outside 0 to
// 4 prints nothing and warns.
template <>
struct ConsoleType<qv::KitType> {
    static constexpr const char* name = "KitType";
    static void parse(const std::string& text, qv::KitType& value) {
        std::istringstream in(text);
        in >> value;
    }
    static std::string format(qv::KitType value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};

}  // namespace vosk::zarn

namespace vosk::qv {
// The result of a command that reports a result type but produces no value: it always yields the
// empty text.
template <class T>
struct NoValue {};
}  // namespace vosk::qv

namespace vosk::zarn {
template <class T>
struct ConsoleType<qv::NoValue<T>> {
    static constexpr const char* name = ConsoleType<T>::name;
    static void parse(const std::string&, qv::NoValue<T>&) {}
    static std::string format(qv::NoValue<T>) { return std::string(); }
};
}  // namespace vosk::zarn
