/*
 * Turns the two root folders fixed at compile time into strings built on first call and shared
 * afterwards.
 */
#include "TestPaths.h"

namespace korrin_test {

const std::string& sourceDir() {
    static const std::string dir = KORRIN_TEST_SOURCE_ROOT;
    return dir;
}

const std::string& binaryDir() {
    static const std::string dir = KORRIN_TEST_BINARY_ROOT;
    return dir;
}

std::string binaryPath(const char* relative) { return binaryDir() + "/" + relative; }

}  // namespace korrin_test
