#pragma once
// The effect settings as script command arguments and results: random distributions, type name
// "RandomDistribution", in their text form kind/first/second/flag, and over-time curves, type name
// "OverTimeDistribution", as index/value pairs joined by "|" (Distributions.h has both forms).
#include <sstream>
#include <string>

#include "Engine/WorldObjTemplFx/Distributions.h"
#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn {

namespace detail {
// A console type read with operator>> and written with operator<< of its value.
template <class T>
struct StreamedConsoleType {
    static void parse(const std::string& text, T& value) {
        std::istringstream in(text);
        in >> value;
    }
    static std::string format(const T& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};
}  // namespace detail

// Every field but the generator is set from the text; what cannot be read is 0 or false.
template <>
struct ConsoleType<RandomDistribution> : detail::StreamedConsoleType<RandomDistribution> {
    static constexpr const char* name = "RandomDistribution";
};

// The curve is made anew from the text: what the text does not mark stays 1.
template <>
struct ConsoleType<OverTimeDistribution> : detail::StreamedConsoleType<OverTimeDistribution> {
    static constexpr const char* name = "OverTimeDistribution";
};

}  // namespace vosk::zarn
