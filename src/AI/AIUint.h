#pragma once
// The unsigned argument and result type of the AI's script commands ("zarn::uint"), read like
// "unsigned int": one decimal number after leading blanks, stopping at the first character that
// cannot continue it; no number gives 0, a number beyond 4294967295 is refused, and a word naming
// no finite number refuses the call. Written as an unsigned decimal.
#include <cstdint>
#include <string>

#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleStrictTypes.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::qv::ai {

struct AIUint {
    unsigned int value = 0;
};

// A bot's id where a command shows it as "zarn::uint": a whole number as zarn::WholeNumber reads
// one, or up to the largest unsigned value; any other text is refused and the command acts on no bot
// (a negative number names none).
struct AIBotId {
    unsigned int value = 0;
};

}  // namespace vosk::qv::ai

namespace vosk::zarn {
template <>
struct ConsoleType<qv::ai::AIUint> {
    static constexpr const char* name = "zarn::uint";
    static void parse(const std::string& text, qv::ai::AIUint& v) {
        const size_t start = text.find_first_not_of(" \t\n\v\f\r");
        if (start != std::string::npos && isNonFiniteWord(text.data() + start, text.data() + text.size()))
            noteNonFiniteArg();
        v.value = detail::parseUnsigned32(text);
    }
    static std::string format(const qv::ai::AIUint& v) { return std::to_string(v.value); }
};
template <>
struct ConsoleType<qv::ai::AIBotId> {
    static constexpr const char* name = "zarn::uint";
    static void parse(const std::string& text, qv::ai::AIBotId& v) {
        int id = 0;
        uint32_t large = 0;
        v.value = 0;
        if (readWholeNumber(text, id))
            v.value = static_cast<unsigned int>(id);
        else if (readWholeNumber(text, large))
            v.value = large;
        else
            noteRefusedArg(kNotAWholeNumber);
    }
    static std::string format(const qv::ai::AIBotId& v) { return std::to_string(v.value); }
};
}  // namespace vosk::zarn
