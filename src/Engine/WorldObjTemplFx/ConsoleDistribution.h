#pragma once
// Random distributions as script command arguments and results, type name "RandomDistribution":
// read and written in their text form (kind/first/second/flag).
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

}  // namespace vosk::zarn
