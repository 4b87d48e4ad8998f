#pragma once
// Lexicon files for tests, written by the independent writer of the test tools.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestPaths.h"

namespace korrintest {

// A temporary folder removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/korrin-lexicon-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made != nullptr) mPath = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
    }
    std::string file(const std::string& name) const { return mPath + "/" + name; }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// Runs the writer with `json` as its description; the path of the written file.
inline std::string writeLexicon(const TempFolder& folder, const std::string& name, const std::string& json) {
    std::string jsonPath = folder.file(name + ".json");
    std::ofstream(jsonPath) << json;
    std::string out = folder.file(name);
    std::string command = std::string("/usr/bin/python3 ") + korrin_test::sourceDir() +
                          "/tools/testtools/lexicon_writer.py '" + out + "' < '" + jsonPath + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

}  // namespace korrintest
