#pragma once
// The unsigned argument and result type of the AI's script commands ("zarn::uint"): a text is read
// as a number, clamped to 0 and to the largest unsigned value.
#include <string>

#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleDouble.h"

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
        double number = 0.0;
        ConsoleType<double>::parse(text, number);
        v.value = number > 0.0 ? (number < 4294967295.0 ? unsigned(number) : 4294967295u) : 0u;
    }
    static std::string format(const qv::ai::AIUint& v) { return std::to_string(v.value); }
};
}  // namespace vosk::zarn
