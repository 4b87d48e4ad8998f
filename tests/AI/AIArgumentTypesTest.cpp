// The AI's argument types that are no enumeration: the map cell of the path-finding commands, and
// the values that two type names stand for, each name a type that reads and writes like the other.
#include <gtest/gtest.h>

#include <string>

#include "AI/AIUint.h"
#include "AI/Module/AIConsoleTypes.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace {

namespace ai = vosk::qv::ai;
namespace zarn = vosk::zarn;

TEST(AIArgumentTypes, AMapCellIsItsFirstWordsNumbersTruncatedTowardZero) {
    const struct {
        const char* text;
        int x, y, z;
        bool sound;
    } cases[] = {
        {"1/2/3", 1, 2, 3, true},
        {"1.9/-2.9/0.5", 1, -2, 0, true},
        {"  4/5/6 and more", 4, 5, 6, true},  // the first word only
        {"7", 7, 0, 0, true},                 // missing numbers are 0
        {"7/8", 7, 8, 0, true},
        {"-2147483648/2147483520/0", -2147483647 - 1, 2147483520, 0, true},
        {"", 0, 0, 0, false},
        {"x/1/2", 0, 0, 0, false},
        {"1/x/3", 1, 0, 0, false},
        {"1/2/", 1, 2, 0, false},   // a separator promises a number
        {"1,2,3", 1, 0, 0, false},  // the scan wants "/"
        {"1/2/3x", 1, 2, 3, false},
        {"nan/1/1", 0, 1, 1, false},
        {"1/inf/1", 1, 0, 1, false},
        {"3e9/0/0", 0, 0, 0, false},  // beyond the int range
        {"0/0/-2147483904", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        ai::MapPos cell(9, 9, 9);
        EXPECT_EQ(ai::readMapPosText(c.text, cell), c.sound) << '"' << c.text << '"';
        EXPECT_EQ(cell.getX(), c.x) << '"' << c.text << '"';
        EXPECT_EQ(cell.getY(), c.y) << '"' << c.text << '"';
        EXPECT_EQ(cell.getZ(), c.z) << '"' << c.text << '"';
    }
}

// Each pair: the second name's type reads the text as the first does and writes it back alike.
template <class First, class Second>
void expectReadAlike(const char* text) {
    First first{};
    Second second{};
    zarn::ConsoleType<First>::parse(text, first);
    zarn::ConsoleType<Second>::parse(text, second);
    EXPECT_EQ(zarn::ConsoleType<First>::format(first), zarn::ConsoleType<Second>::format(second)) << text;
}

TEST(AIArgumentTypes, TwoNamesOfOneValueReadAndWriteAlike) {
    EXPECT_STREQ(zarn::ConsoleType<zarn::Pos2>::name, "zarn::Pos2");
    EXPECT_STREQ(zarn::ConsoleType<ai::PlainPos2>::name, "Pos2");
    EXPECT_STREQ(zarn::ConsoleType<ai::ZarnPos3>::name, "zarn::Pos3");
    EXPECT_STREQ(zarn::ConsoleType<zarn::Pos3>::name, "Pos3");
    EXPECT_STREQ(zarn::ConsoleType<ai::ZarnVec3>::name, "zarn::Vec3");
    EXPECT_STREQ(zarn::ConsoleType<zarn::Vec3>::name, "Vec3");
    EXPECT_STREQ(zarn::ConsoleType<zarn::io::PlayerInputMap>::name, "io::PlayerInputMap");
    EXPECT_STREQ(zarn::ConsoleType<ai::ZarnPlayerInputMap>::name, "zarn::io::PlayerInputMap");
    EXPECT_STREQ(zarn::ConsoleType<ai::AIUint>::name, "zarn::uint");
    EXPECT_STREQ(zarn::ConsoleType<zarn::UnsignedInt>::name, "unsigned int");
    for (const char* text : {"1.5/-2", "3,4", "7", "", "1e3/2"}) expectReadAlike<zarn::Pos2, ai::PlainPos2>(text);
    for (const char* text : {"1/2/3", "1,2,3", "1/2", "0.5/x/2"}) {
        expectReadAlike<zarn::Pos3, ai::ZarnPos3>(text);
        expectReadAlike<zarn::Vec3, ai::ZarnVec3>(text);
    }
    for (const char* text : {"PIFire", "PINone", "Fire"})
        expectReadAlike<zarn::io::PlayerInputMap, ai::ZarnPlayerInputMap>(text);
    for (const char* text : {"12", "  7x", "4294967295", "4294967296", "-3", "2.9", "1e3", "", "word"})
        expectReadAlike<zarn::UnsignedInt, ai::AIUint>(text);
    ai::AIUint big{};
    zarn::ConsoleType<ai::AIUint>::parse("4294967295", big);
    EXPECT_EQ(zarn::ConsoleType<ai::AIUint>::format(big), "4294967295");  // unsigned, not -1
}

}  // namespace
