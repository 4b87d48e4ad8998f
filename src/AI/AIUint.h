#pragma once
// The unsigned argument and result type of the AI's script commands ("zarn::uint"), read like
// "unsigned int": one decimal number after leading blanks, stopping at the first character that
// cannot continue it; no number gives 0, a number too large the largest value, and a word naming
// no finite number refuses the call. Written as an unsigned decimal.
#include <string>

#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::qv::ai {

struct AIUint {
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
}  // namespace vosk::zarn
