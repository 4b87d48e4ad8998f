// Object.create on the real program: the sample game's tiny level places its crates without
// unknown commands, and standard input creates, names and deletes objects.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "RERiruVodOrez/ServerProcess.h"

using korrin::test::ServerProcess;

namespace {

TEST(ObjectProgram, CreateActiveAndDeleteOnStandardInput) {
    ServerProcess game;
    const auto r = game.run("",
                            "Object.create crate\nObject.active\nObjectTemplate.active\nObject.create nosuch\n"
                            "Object.delete\nObject.active\nquit\n");
    EXPECT_EQ(r.out.find("Unknown object or method"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Objects.con"), std::string::npos) << r.out;
    // The level made three crates; the new object's id answers create and active, the answers
    // following one another on the line.
    EXPECT_NE(r.out.find("\nSTREAM_INFO: createObject failed, objectTemplate NULL"), std::string::npos) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("id([0-9]+)id([0-9]+)crateNoObjectNoObject"))) << r.out;
    EXPECT_EQ(m[1], m[2]);
    EXPECT_GT(std::stoi(m[1]), 3);
    EXPECT_NE(r.out.find("Template id: 0 named crate"), std::string::npos);
}

}  // namespace
