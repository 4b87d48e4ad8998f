// The text forms of the AI's unsigned-integer and point lists, read and written back.
#include <gtest/gtest.h>

#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "AIUtils/ListTextForms.h"
#include "Engine/Io/AssertCapture.h"

namespace {

namespace ai = vosk::qv::ai;
using vosk::zarn::Vec2;

std::vector<unsigned> readUnsignedList(const std::string& text) {
    std::istringstream in(text);
    std::vector<unsigned> values{99};
    ai::operator>>(in, values);
    return values;
}

std::list<Vec2> readPointList(const std::string& text) {
    std::istringstream in(text);
    std::list<Vec2> points{Vec2(9, 9)};
    ai::operator>>(in, points);
    return points;
}

template <class List>
std::string written(const List& list) {
    std::ostringstream out;
    ai::operator<<(out, list);
    return out.str();
}

TEST(ListTextForms, UnsignedListsReadAnySeparatorAndEndAtABlank) {
    korrin_test::AssertCapture capture;
    const struct {
        const char* text;
        std::vector<unsigned> values;
        const char* writtenBack;  // null: the text itself
    } cases[] = {
        {"3/7/12", {3, 7, 12}, nullptr},
        {"3/7 12", {3, 7}, "3/7"},
        {"3,7x12", {3, 7, 12}, "3/7/12"},
        {"42", {42}, nullptr},
        {"", {0}, "0"},
        {"3/", {3, 0}, "3/0"},       // a separator with no number after it reads a 0
        {"3/x/5", {3, 0}, "3/0"},    // an unreadable number is 0 and ends the list
        {"  5/6", {5, 6}, "5/6"},    // white space before the first number does not matter
        {"1\t2", {1, 0}, "1/0"},     // only a blank ends early: after a tab the 2 is the separator
        {"4294967295", {4294967295u}, nullptr},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned> values = readUnsignedList(c.text);
        EXPECT_EQ(values, c.values) << '"' << c.text << '"';
        EXPECT_EQ(written(values), c.writtenBack ? c.writtenBack : c.text) << '"' << c.text << '"';
    }
    EXPECT_EQ(written(std::vector<unsigned>{}), "");
    EXPECT_EQ(capture.output(), "");
}

TEST(ListTextForms, PointListsReadXSlashYJoinedByOneCharacter) {
    korrin_test::AssertCapture capture;
    const struct {
        const char* text;
        std::vector<Vec2> points;
        const char* writtenBack;
    } cases[] = {
        {"1.5/2,3/4", {Vec2(1.5f, 2), Vec2(3, 4)}, nullptr},
        {"-0.25/8", {Vec2(-0.25f, 8)}, nullptr},
        {"1/2,3/4 5/6", {Vec2(1, 2), Vec2(3, 4)}, "1/2,3/4"},
        {"1/2;3x4", {Vec2(1, 2), Vec2(3, 4)}, "1/2,3/4"},
        {"", {Vec2(0, 0)}, "0/0"},
        {"1/2,a", {Vec2(1, 2), Vec2(0, 0)}, "1/2,0/0"},
        {"7", {Vec2(7, 0)}, "7/0"},
    };
    for (const auto& c : cases) {
        const std::list<Vec2> points = readPointList(c.text);
        ASSERT_EQ(points.size(), c.points.size()) << '"' << c.text << '"';
        auto expected = c.points.begin();
        for (const Vec2& p : points) {
            EXPECT_EQ(p.x, expected->x) << '"' << c.text << '"';
            EXPECT_EQ(p.y, expected->y) << '"' << c.text << '"';
            ++expected;
        }
        EXPECT_EQ(written(points), c.writtenBack ? c.writtenBack : c.text) << '"' << c.text << '"';
    }
    EXPECT_EQ(written(std::list<Vec2>{}), "");
    EXPECT_EQ(capture.output(), "");
}

}  // namespace
