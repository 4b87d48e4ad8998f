#pragma once
// What the AI program cases share (AIProgram*Test.cpp): the tools of the program under test and the
// co-operative mode of its copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "ClientReport.h"
#include "ServerProcess.h"
#include "support/TextCount.h"

namespace fs = std::filesystem;
using korrin::test::BackgroundServer;
using korrin::test::contains;
using korrin::test::readFile;
using korrin::test::ServerProcess;
using korrin::test::startOnceJoined;
using korrin_test::between;
using korrin_test::botAnswer;
using korrin_test::botPosition;
using korrin_test::ClientLine;
using korrin_test::occurrences;

namespace ai_program_test {

// The copy's server settings switched to the co-operative mode.
inline void playCooperatively(const fs::path& dir) {
    const fs::path settings = dir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    std::string text = readFile(settings);
    const std::string from = "game.serverGamePlayMode GPM_CQ";
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, from.size(), "game.serverGamePlayMode GPM_COOP");
    std::ofstream(settings, std::ios::trunc) << text;
}

// The warnings a typed line printed, each after the channel's prefix, joined by "|".
inline std::string warningsOf(const std::string& printed) {
    std::string warnings;
    const std::string prefix = "\nSTREAM_WARNING: ";
    for (size_t at = printed.find(prefix); at != std::string::npos; at = printed.find(prefix, at + 1)) {
        const size_t from = at + prefix.size();
        const size_t end = printed.find('\n', from);
        warnings += (warnings.empty() ? "" : "|") + printed.substr(from, end == std::string::npos ? end : end - from);
    }
    return warnings;
}

}  // namespace ai_program_test

using ai_program_test::playCooperatively;
using ai_program_test::warningsOf;
using korrin::test::Typist;
