#pragma once
// 32-bit unsigned command values under the type names the commands show: "U32" and
// "unsigned int". Both read one decimal number after leading blanks, stopping at the first
// character that cannot continue it; no number gives 0. A number beyond 4294967295 is refused
// with a warning naming the range, and the command does nothing.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleStrictTypes.h"

namespace vosk::zarn {

enum class U32 : uint32_t {};
enum class UnsignedInt : uint32_t {};

namespace detail {
inline uint32_t parseUnsigned32(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    unsigned long long number = 0;
    for (; i != std::string::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        number = std::min(number * 10 + unsigned(text[i] - '0'), 0x100000000ull);
    if (number <= 0xFFFFFFFFull) return static_cast<uint32_t>(number);
    noteRefusedArg(kNotAnUnsigned32);
    return 0;
}
}  // namespace detail

template <>
struct ConsoleType<U32> {
    static constexpr const char* name = "U32";
    static void parse(const std::string& text, U32& value) { value = U32(detail::parseUnsigned32(text)); }
    static std::string format(U32 value) { return std::to_string(static_cast<uint32_t>(value)); }
};
template <>
struct ConsoleType<UnsignedInt> {
    static constexpr const char* name = "unsigned int";
    static void parse(const std::string& text, UnsignedInt& value) {
        value = UnsignedInt(detail::parseUnsigned32(text));
    }
    static std::string format(UnsignedInt value) { return std::to_string(static_cast<uint32_t>(value)); }
};

}  // namespace vosk::zarn
