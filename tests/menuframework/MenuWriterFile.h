/*
 * Runs the Python writer as a child process on a temporary JSON file, reads its output file back
 * and removes both. A writer that fails or prints anything marks the test as failed, but the
 * function still returns whatever bytes it could read, possibly none.
 */
#pragma once
// The bytes of a menu file that the independent writer (tools/testtools/menu_file_writer.py)
// makes from a JSON description.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/CommandOutput.h"
#include "tests/support/TestPaths.h"

namespace menutest {

inline std::vector<unsigned char> writtenMenuFile(const std::string& description) {
    // Together with the process id, the counter keeps names apart between calls and between test
    // processes running at once.
    static int next = 0;
    const std::string base = "/tmp/menu_writer_file_" + std::to_string(::getpid()) + "_" + std::to_string(next++);
    // The unnamed stream closes at the end of the statement, so the description is on disk before
    // the writer starts.
    std::ofstream(base + ".json") << description;
    int status = -1;
    const std::string writer = "/usr/bin/python3 " + korrin_test::sourceDir() + "/tools/testtools/menu_file_writer.py ";
    EXPECT_EQ(korrin_test::commandOutput(writer + "write " + base + ".mnu < " + base + ".json", &status), "");
    EXPECT_EQ(status, 0) << description;
    std::ifstream in(base + ".mnu", std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove((base + ".json").c_str());
    std::remove((base + ".mnu").c_str());
    return bytes;
}

}  // namespace menutest
