#pragma once
// The console type "double", for the few commands that take or give one.
#include <string>

#include "engine/console/ConsoleBinding.h"

namespace vosk::zarn {

template <>
struct ConsoleType<double> {
    static constexpr const char* name = "double";
    static void parse(const std::string& text, double& value);  // no number gives 0
    static std::string format(double value);                    // six significant digits, as %g
};

}  // namespace vosk::zarn
