/*
 * Runs the console's condition and arithmetic functions over tables of literal inputs and compares
 * results and error texts. Conditions arrive as words, and an operator picks whether they are read
 * as text, floats or integers; the arithmetic calls take typed operands and an operator word.
 * Failures come back through a string passed by reference. The condition and integer loops fill
 * that string with stale text before each row, so a call has to overwrite it even when it
 * succeeds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "engine/console/Expression.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {
// Expected when the first word is empty, or when two words are given and the first is no negation
// word. It is compared in full, so the wording must match to the letter.
const std::string Syntax = "Error: Syntax error in expression!";
}

TEST(ConsoleExpr, ConditionTable) {
    struct Case {
        // An empty string stands for a missing word. An empty b makes a the whole expression, even
        // if c holds text.
        std::string a, b, c;
        bool result;
        std::string error;
    };
    // Several rows tell the readings apart: "2" > "10" is false as numbers but would be true as
    // text, and "1" and "0.5" is false because 0.5 truncates to 0.
    const Case cases[] = {
        // one word: its integer value decides
        {"", "", "", false, Syntax},
        {"", "==", "1", false, Syntax},
        {"1", "", "", true, ""},
        {"0.9", "", "", false, ""},
        {"1.9", "", "", true, ""},
        {"-3", "", "", true, ""},
        {"abc", "", "", false, ""},
        {"  2", "", "", true, ""},
        {"99999999999", "", "", true, ""},
        {"1", "", "ignored", true, ""},
        // negation of the second word
        {"not", "0", "", true, ""},
        {"!", "7", "", false, ""},
        {"not", "abc", "", true, ""},
        {"!", "0.5", "", true, ""},
        {"NOT", "0", "", false, Syntax},  // operator words are case-sensitive
        {"x", "==", "", false, Syntax},
        // equality compares texts
        {"1", "==", "1.0", false, ""},
        {"abc", "equals", "abc", true, ""},
        {"ABC", "==", "abc", false, ""},
        {"a", "=", "a", true, ""},
        {"a", "!=", "b", true, ""},
        {"a", "notEquals", "a", false, ""},
        {"!", "==", "!", true, ""},
        // ordering compares single-precision numbers
        {"2", ">", "10", false, ""},
        {"10", "greaterThan", "2", true, ""},
        {"10", ">=", "10.0", true, ""},
        {"3", "greaterOrEqualThan", "4", false, ""},
        {"1.5", "<", "2", true, ""},
        {"abc", "lessThan", "1", true, ""},
        {"2", "<=", "2", true, ""},
        {"3", "lessOrEqualThan", "2", false, ""},
        {"16777217", ">", "16777216", false, ""},  // equal once narrowed to float
        {"nan", "<", "1", false, ""},
        {"nan", ">=", "1", false, ""},
        {"1", "<=", "nan", false, ""},
        // logic uses the integer values
        {"1", "and", "0.5", false, ""},
        {"1", "&&", "2", true, ""},
        {"1", "&", "0", false, ""},
        {"0", "or", "2", true, ""},
        {"0", "||", "0", false, ""},
        {"0", "|", "1", true, ""},
        // unknown operators
        {"1", "EQUALS", "1", false, "Error: Unknown operand in expression \"EQUALS\"!"},
        {"1", " ==", "1", false, "Error: Unknown operand in expression \" ==\"!"},
        {"1", "xor", "1", false, "Error: Unknown operand in expression \"xor\"!"},
    };
    for (const Case& c : cases) {
        // The quotes make empty words and leading blanks visible in a failure message.
        SCOPED_TRACE("'" + c.a + "' '" + c.b + "' '" + c.c + "'");
        std::string error = "stale";
        EXPECT_EQ(console_expr(c.a, c.b, c.c, error), c.result);
        EXPECT_EQ(error, c.error);
    }
}

TEST(ConsoleExpr, EmbeddedNulIsPartOfTheText) {
    std::string error;
    // The explicit length matters: built from the literal alone, the string would end at the NUL
    // and hold just "a".
    const std::string withNul("a\0b", 3);
    // A comparison that stopped at the NUL would find these two equal.
    EXPECT_FALSE(console_expr(withNul, "==", "a", error));
    EXPECT_TRUE(console_expr(withNul, "==", withNul, error));
    EXPECT_FALSE(console_expr("1", std::string("==\0", 3), "1", error));
    EXPECT_FALSE(error.empty());
}

TEST(ConsoleMathExpr, IntegerTable) {
    struct Case {
        int left;
        const char* op;
        int right;
        int result;
        bool error;
    };
    // Overflow wraps to 32 bits: 65536 * 65536 is 2^32, which leaves 0. Signed overflow is
    // undefined in C++, so plain int arithmetic could not be relied on for these rows. INT_MIN /
    // -1 has no int result and counts as an error, while an unknown operator gives 0 without one.
    const Case cases[] = {
        {7, "div", 2, 3, false},
        {-7, "/", 2, -3, false},
        {7, "/", -2, -3, false},
        {2147483647, "+", 1, INT_MIN, false},
        {INT_MIN, "sub", 1, INT_MAX, false},
        {65536, "mul", 65536, 0, false},
        {-3, "*", 4, -12, false},
        {5, "add", 6, 11, false},
        {5, "-", 6, -1, false},
        {7, "pow", 2, 0, false},
        {7, "ADD", 2, 0, false},
        {7, "/", 0, 0, true},
        {0, "div", 0, 0, true},
        {INT_MIN, "/", -1, 0, true},
        {INT_MIN, "/", 1, INT_MIN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + c.op + " " + std::to_string(c.right));
        std::string error = "stale";
        EXPECT_EQ(console_mathExprI(c.left, c.op, c.right, error), c.result);
        EXPECT_EQ(!error.empty(), c.error) << error;
        // The overload without an error string has to agree on the value, including the 0 from
        // failed divisions.
        EXPECT_EQ(console_mathExprI(c.left, c.op, c.right), c.result);
    }
    std::string error;
    console_mathExprI(1, "/", 0, error);
    EXPECT_EQ(error, "Error: Division by zero in expression!");
}

TEST(ConsoleMathExpr, FloatTable) {
    struct Case {
        float left;
        const char* op;
        float right;
        float result;
    };
    // Float division by zero yields a signed infinity, not an error. The finite results are exact
    // in binary, so equality needs no tolerance.
    const Case cases[] = {
        {1.5f, "+", 2.25f, 3.75f},     {1.5f, "add", 2.25f, 3.75f}, {1.0f, "sub", 3.0f, -2.0f},
        {2.5f, "*", 4.0f, 10.0f},      {7.0f, "div", 2.0f, 3.5f},   {1.0f, "/", 0.0f, INFINITY},
        {-1.0f, "/", 0.0f, -INFINITY}, {3.0f, "mod", 2.0f, 0.0f},   {3.0f, "", 2.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(console_mathExprF(c.left, c.op, c.right), c.result) << c.op;
    // NaN never equals itself, so this case cannot be a table row.
    EXPECT_TRUE(std::isnan(console_mathExprF(0.0f, "/", 0.0f)));
}

// Sums and differences go component by component: (1, 2) add (0.5, -2) gives (1.5, 0).
TEST(ConsoleMathExpr, Vectors) {
    EXPECT_EQ(console_mathExprV3(Vec3(1, 2, 3), "sub", Vec3(1, 1, 1)), Vec3(0, 1, 2));
    EXPECT_EQ(console_mathExprV3(Vec3(1, 2, 3), "+", Vec3(1, 1, 1)), Vec3(2, 3, 4));
    EXPECT_EQ(console_mathExprV2(Vec2(1, 2), "add", Vec2(0.5f, -2)), Vec2(1.5f, 0));
    EXPECT_EQ(console_mathExprV2(Vec2(1, 2), "-", Vec2(3, 3)), Vec2(-2, -1));
    EXPECT_EQ(console_mathExprV4(Vec4(1, 2, 3, 4), "-", Vec4(4, 3, 2, 1)), Vec4(-3, -1, 1, 3));
    EXPECT_EQ(console_mathExprV4(Vec4(1, 2, 3, 4), "add", Vec4(1, 1, 1, 1)), Vec4(2, 3, 4, 5));
    // No products or quotients of vectors: the zero vector.
    EXPECT_EQ(console_mathExprV2(Vec2(1, 2), "*", Vec2(3, 3)), Vec2(0, 0));
    EXPECT_EQ(console_mathExprV3(Vec3(1, 2, 3), "div", Vec3(1, 1, 1)), Vec3(0, 0, 0));
    EXPECT_EQ(console_mathExprV4(Vec4(1, 2, 3, 4), "mul", Vec4(1, 1, 1, 1)), Vec4(0, 0, 0, 0));
}
