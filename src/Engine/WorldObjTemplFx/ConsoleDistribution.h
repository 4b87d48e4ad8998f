#pragma once
// The effect settings as script command arguments and results: random distributions, type name
// "RandomDistribution", in their text form kind/first/second/flag, and over-time curves, type name
// "OverTimeDistribution", as index/value pairs joined by "|" (Distributions.h has both forms).
#include <sstream>
#include <string>

#include "Engine/WorldObjTemplFx/Distributions.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn {

template <>
struct ConsoleType<RandomDistribution> {
    static constexpr const char* name = "RandomDistribution";
    // Every field but the generator is set from the text; what cannot be read is 0 or false.
    static void parse(const std::string& text, RandomDistribution& value) {
        std::istringstream in(text);
        in >> value;
    }
    static std::string format(const RandomDistribution& value) { return value.toString(); }
};

template <>
struct ConsoleType<OverTimeDistribution> {
    static constexpr const char* name = "OverTimeDistribution";
    // The curve is made anew from the text: what the text does not mark stays 1.
    static void parse(const std::string& text, OverTimeDistribution& value) {
        std::istringstream in(text);
        in >> value;
    }
    static std::string format(const OverTimeDistribution& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};

}  // namespace vosk::zarn
