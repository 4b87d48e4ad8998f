#pragma once
// The sample's shipped path maps as the formats' own reader (tools/testtools/pathmaps.py) prints
// them, for the cases that check what the maps hold or where the bots walk on them.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/CommandOutput.h"
#include "support/TestPaths.h"

namespace korrin_test {

// The sample's folder of Tiny's path maps.
inline std::filesystem::path tinysPathMapFolder(const std::filesystem::path& game) {
    return game / "korrin" / "levels" / "Tiny" / "Pathfinding";
}

// Level 0 of a local map file: a row of '0' (free) and '1' (blocked) a z, x along each row; empty
// when the reader fails (`status` holds its exit status, `printed` what it wrote).
inline std::vector<std::string> localMapLevelZero(const std::filesystem::path& file, int& status,
                                                  std::string& printed) {
    status = -1;
    printed = commandOutput(
        "/usr/bin/python3 " + sourceDir() + "/tools/testtools/pathmaps.py read-raw " + file.string(), &status);
    std::vector<std::string> rows;
    std::istringstream lines(printed);
    std::string line;
    bool pixels = false;
    while (std::getline(lines, line)) {
        if (pixels) rows.push_back(line);
        pixels = pixels || line.rfind("size ", 0) == 0;
    }
    return rows;
}

}  // namespace korrin_test
