#pragma once
// The golden script files of the template tests.
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestPaths.h"

namespace simple_world {

inline std::string golden(const std::string& name) {
    std::ifstream in(korrin_test::sourceDir() + "/tests/Engine/WorldObjTemplBase/golden/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace simple_world
