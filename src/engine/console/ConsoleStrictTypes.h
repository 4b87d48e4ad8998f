#pragma once
// Numbers a command acts on and so never guesses: a player id, a port. Both show as "int", but a
// text that is not such a number is refused (the command warns, names the text and acts on
// nothing) instead of being taken as 0.
#include <cstdint>
#include <string>

#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn {

// A whole number in int's range: decimal digits with an optional sign, blanks around them
// allowed. "abc", "0x1", "1.5" and "12abc" are refused.
struct WholeNumber {
    int value = 0;
};
// A port: a whole number from 0 to 65535 (0: the system picks a free one).
struct PortNumber {
    int value = 0;
};

// Reads `text` as WholeNumber does; false when it is no such number. The second form takes the
// range of a 32-bit unsigned number instead (no minus sign).
bool readWholeNumber(const std::string& text, int& value);
bool readWholeNumber(const std::string& text, uint32_t& value);
// Why a text that is not a whole number is refused (noteRefusedArg).
inline constexpr const char* kNotAWholeNumber = "not a whole number";
// Why a whole number beyond what 32 unsigned bits hold is refused (noteRefusedArg).
inline constexpr const char* kNotAnUnsigned32 = "not a whole number from 0 to 4294967295";
// Whether `text` is decimal digits with an optional sign and blanks around them, of any length.
bool isWholeNumberText(const std::string& text);

template <>
struct ConsoleType<WholeNumber> {
    static constexpr const char* name = "int";
    static void parse(const std::string& text, WholeNumber& value);
    static std::string format(WholeNumber value) { return std::to_string(value.value); }
};
template <>
struct ConsoleType<PortNumber> {
    static constexpr const char* name = "int";
    static void parse(const std::string& text, PortNumber& value);
    static std::string format(PortNumber value) { return std::to_string(value.value); }
};

}  // namespace vosk::zarn
