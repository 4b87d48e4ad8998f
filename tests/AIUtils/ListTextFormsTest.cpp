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
    // `sound`: whether a command takes the text as its list argument (readListArg), which reads the
    // same list.
    const struct {
        const char* text;
        std::vector<unsigned> values;
        const char* writtenBack;  // null: the text itself
        bool sound;
    } cases[] = {
        {"3/7/12", {3, 7, 12}, nullptr, true},
        {"3/7 12", {3, 7}, "3/7", true},
        {"3,7x12", {3, 7, 12}, "3/7/12", true},
        {"42", {42}, nullptr, true},
        {"", {0}, "0", false},
        {"   ", {0}, "0", false},
        {"3/", {3, 0}, "3/0", false},     // a separator with no number after it reads a 0
        {"3/x/5", {3, 0}, "3/0", false},  // an unreadable number is 0 and ends the list
        {"3/x", {3, 0}, "3/0", false},
        {"  5/6", {5, 6}, "5/6", true},  // white space before the first number does not matter
        {"1\t2", {1, 0}, "1/0", false},  // only a blank ends early: after a tab the 2 is the separator
        {"1\t/2", {1, 2}, "1/2", true},
        {"4294967295", {4294967295u}, nullptr, true},
        {"4294967296", {4294967295u}, "4294967295", false},  // beyond 32 bits
        {"1/-2", {1, 4294967294u}, "1/4294967294", false},   // the stream takes a sign; a command does not
        {"+1", {1}, "1", false},
    };
    for (const auto& c : cases) {
        const std::vector<unsigned> values = readUnsignedList(c.text);
        EXPECT_EQ(values, c.values) << '"' << c.text << '"';
        EXPECT_EQ(written(values), c.writtenBack ? c.writtenBack : c.text) << '"' << c.text << '"';
        std::vector<unsigned> arg{99};
        EXPECT_EQ(ai::readListArg(c.text, arg), c.sound) << '"' << c.text << '"';
        if (c.sound) {
            EXPECT_EQ(arg, c.values) << '"' << c.text << '"';
        }
    }
    EXPECT_EQ(written(std::vector<unsigned>{}), "");
    EXPECT_EQ(capture.output(), "");
}

// A command's list holds at most 1024 elements; the stream reads any number.
TEST(ListTextForms, ACommandsListHoldsAtMostTheLimit) {
    for (const size_t count : {ai::kMaxListArgElements, ai::kMaxListArgElements + 1}) {
        std::string numbers, points;
        for (size_t i = 0; i < count; ++i) {
            numbers += (i ? "/" : "") + std::to_string(i);
            points += (i ? ",1/" : "1/") + std::to_string(i);
        }
        std::vector<unsigned> values;
        std::list<Vec2> read;
        EXPECT_EQ(ai::readListArg(numbers, values), count <= ai::kMaxListArgElements) << count;
        EXPECT_EQ(ai::readListArg(points, read), count <= ai::kMaxListArgElements) << count;
        EXPECT_EQ(readUnsignedList(numbers).size(), count);
        EXPECT_EQ(readPointList(points).size(), count);
    }
}

TEST(ListTextForms, PointListsReadXSlashYJoinedByOneCharacter) {
    korrin_test::AssertCapture capture;
    const struct {
        const char* text;
        std::vector<Vec2> points;
        const char* writtenBack;
        bool sound;
    } cases[] = {
        {"1.5/2,3/4", {Vec2(1.5f, 2), Vec2(3, 4)}, nullptr, true},
        {"-0.25/8", {Vec2(-0.25f, 8)}, nullptr, true},
        {"1/2,3/4 5/6", {Vec2(1, 2), Vec2(3, 4)}, "1/2,3/4", true},
        {"1/2;3x4", {Vec2(1, 2), Vec2(3, 4)}, "1/2,3/4", true},
        {"1e2/+5", {Vec2(100, 5)}, "100/5", true},
        {"", {Vec2(0, 0)}, "0/0", false},
        {"1/2,a", {Vec2(1, 2), Vec2(0, 0)}, "1/2,0/0", false},
        {"7", {Vec2(7, 0)}, "7/0", false},
        {"7/", {Vec2(7, 0)}, "7/0", false},
        {"nan/1", {Vec2(0, 0)}, "0/0", false},
        {"1/inf", {Vec2(1, 0)}, "1/0", false},
        {"1e39/1", {Vec2(3.40282347e38f, 0)}, "3.40282e+38/0", false},  // beyond a float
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
        std::list<Vec2> arg;
        EXPECT_EQ(ai::readListArg(c.text, arg), c.sound) << '"' << c.text << '"';
        if (c.sound) {
            EXPECT_EQ(written(arg), written(points)) << '"' << c.text << '"';
        }
    }
    EXPECT_EQ(written(std::list<Vec2>{}), "");
    EXPECT_EQ(capture.output(), "");
}

}  // namespace
