#pragma once
// The effect settings as script command arguments and results: random distributions, type name
// "RandomDistribution", in their text form kind/first/second/flag, over-time curves, type name
// "OverTimeDistribution", as index/value pairs joined by "|", colour curves, type name
// "OverTimeVec4Distribution", as index/r/g/b/a entries joined by "|" (Distributions.h has the three
// forms), and blend factors by name, type name "vosk::zarn::rend::BlendMode".
#include <sstream>
#include <string>

#include "Engine/Rend/States.h"
#include "Engine/GeomBase/Distributions.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleStreamed.h"

namespace vosk::zarn {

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

// The four curves are made anew from the text: what the text does not mark stays 1.
template <>
struct ConsoleType<OverTimeVec4Distribution> : detail::StreamedConsoleType<OverTimeVec4Distribution> {
    static constexpr const char* name = "OverTimeVec4Distribution";
};

// A blend factor as a command argument. The holder is not reset before a reading: a known name
// replaces the factor, any other word keeps it and clears `known`, so that the command can leave its
// setting alone.
struct ConsoleBlendMode {
    rend::BlendMode mode = 0;
    bool known = false;
};

// Read: the first word, compared with the factors' names ignoring case. Written: the factor's name,
// the empty text for a value that is no factor.
template <>
struct ConsoleType<ConsoleBlendMode> {
    static constexpr const char* name = "vosk::zarn::rend::BlendMode";
    static void parse(const std::string& text, ConsoleBlendMode& value) {
        std::istringstream in(text);
        std::string word;
        in >> word;
        value.known = rend::findBlendMode(word, value.mode);
    }
    static std::string format(const ConsoleBlendMode& value) { return rend::getBlendModeName(value.mode); }
};

}  // namespace vosk::zarn
