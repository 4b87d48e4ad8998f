#pragma once
// The game's enumerations as command arguments and printed values.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>

#include "RERiruVodOrez/GameEnumConsoleTypes.h"
#include "RERiruVodOrez/GameEnums.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleNoValue.h"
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
        if (format(value) != word) noteTakenArg();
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
        if (format(value) != word) noteTakenArg();
    }
    static std::string format(qv::ConnectionType value) { return qv::connectionTypeText(value); }
};

}  // namespace vosk::zarn

namespace vosk::qv {
// A connection type as the argument of a maximum that a text naming no type leaves as it is: the
// value holds CTNumTypes then, and the setter says which type it kept.
struct ConnectionTypeArg {
    ConnectionType value = CTNumTypes;
};
}  // namespace vosk::qv

namespace vosk::zarn {
template <>
struct ConsoleType<qv::ConnectionTypeArg> {
    static constexpr const char* name = ConsoleType<qv::ConnectionType>::name;
    static void parse(const std::string& text, qv::ConnectionTypeArg& value) {
        std::string word;
        ConsoleType<std::string>::parse(text, word);
        value.value = qv::connectionTypeFromText(word);
    }
    static std::string format(qv::ConnectionTypeArg value) {
        return ConsoleType<qv::ConnectionType>::format(value.value);
    }
};
}  // namespace vosk::zarn

namespace vosk::qv {
// The result of a command that reports a result type but produces no value.
using zarn::NoValue;
}  // namespace vosk::qv

#include "Engine/Math/Vector.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::qv {
// The narrow unsigned values of the game's commands, shown as "uint" and "U8".
enum class UInt : uint32_t {};
enum class U8 : uint8_t {};
// The result of joining a server, printed as its number.
enum class ConnectResult : int {};
// A position and a rotation under their full type names, read and written as "Vec3".
struct FullPos3 : zarn::Pos3 {
    FullPos3() : zarn::Pos3(0.0f, 0.0f, 0.0f) {}
};
struct FullVec3 : zarn::Vec3 {
    FullVec3() : zarn::Vec3(0.0f, 0.0f, 0.0f) {}
};
}  // namespace vosk::qv

namespace vosk::zarn {

template <>
struct ConsoleType<qv::UInt> {
    static constexpr const char* name = "uint";
    static void parse(const std::string& text, qv::UInt& value) { value = qv::UInt(detail::parseUnsigned32(text)); }
    static std::string format(qv::UInt value) { return std::to_string(static_cast<uint32_t>(value)); }
};

// A number above 255 is read as 255.
template <>
struct ConsoleType<qv::U8> {
    static constexpr const char* name = "U8";
    static void parse(const std::string& text, qv::U8& value) {
        value = qv::U8(std::min<uint32_t>(detail::parseUnsigned32(text), 255u));
    }
    static std::string format(qv::U8 value) { return std::to_string(static_cast<unsigned>(value)); }
};

template <>
struct ConsoleType<qv::ConnectResult> {
    static constexpr const char* name = "ConnectResult";
    static void parse(const std::string& text, qv::ConnectResult& value) {
        int number = 0;
        ConsoleType<int>::parse(text, number);
        value = qv::ConnectResult(number);
    }
    static std::string format(qv::ConnectResult value) { return std::to_string(static_cast<int>(value)); }
};

template <>
struct ConsoleType<qv::FullPos3> {
    static constexpr const char* name = "vosk::zarn::Pos3";
    static void parse(const std::string& text, qv::FullPos3& value) { ConsoleType<Pos3>::parse(text, value); }
    static std::string format(const qv::FullPos3& value) { return ConsoleType<Pos3>::format(value); }
};
template <>
struct ConsoleType<qv::FullVec3> {
    static constexpr const char* name = "vosk::zarn::Vec3";
    static void parse(const std::string& text, qv::FullVec3& value) { ConsoleType<Vec3>::parse(text, value); }
    static std::string format(const qv::FullVec3& value) { return ConsoleType<Vec3>::format(value); }
};

}  // namespace vosk::zarn
