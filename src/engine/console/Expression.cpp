/*
 * Evaluates conditions and single-operator arithmetic given as console words. A condition goes
 * through one function that reads the same words as text, as a float or as an integer depending on
 * the operator, so the operator decides how an operand is understood. The arithmetic functions
 * first turn the operator word into an enum value, then apply it to their own operand type.
 * Nothing is kept between calls; failures travel back through the error string, which the
 * functions that take one clear on entry.
 */
#include "engine/console/Expression.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace vosk::zarn::io {

namespace {

const char* const SyntaxError = "Error: Syntax error in expression!";

// The word's number: decimal conversion narrowed to single precision; no number gives 0.
float numericValue(const std::string& word) { return static_cast<float>(std::strtod(word.c_str(), nullptr)); }

// The word's integer: base-10 conversion; no number gives 0.
long integerValue(const std::string& word) { return std::strtol(word.c_str(), nullptr, 10); }

// Only the integer part counts: "2" and "-1" are true, while "0.5" and "abc" both convert to 0 and
// are false.
bool truthValue(const std::string& word) { return integerValue(word) != 0; }

// The comparison is exact, letter case included, so "AND" does not match "and".
bool isOneOf(const std::string& word, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (word == n) return true;
    return false;
}

// None stands for a word that is no operator; each caller turns it into its own zero value.
enum class Op { Add, Sub, Mul, Div, None };

Op arithmeticOp(const std::string& op) {
    if (op == "+" || op == "add") return Op::Add;
    if (op == "-" || op == "sub") return Op::Sub;
    if (op == "*" || op == "mul") return Op::Mul;
    if (op == "/" || op == "div") return Op::Div;
    return Op::None;
}

}  // namespace

bool console_expr(const std::string& first, const std::string& second, const std::string& third, std::string& error) {
    error.clear();
    if (first.empty()) {
        error = SyntaxError;
        return false;
    }
    // Ordering works in single precision, so large integers can collapse: "16777217" reads as
    // 16777216, which makes it >= "16777216" but not > it.
    const float n1 = numericValue(first);
    const bool t1 = truthValue(first);
    // A lone word is its own truth value, so a word that is no number is false without an error.
    if (second.empty()) return t1;
    // Requiring an empty third word keeps "!" usable as a plain operand: "! = !" goes on to the
    // text comparison below. "! 0" is true, and so is "! abc", because "abc" reads as 0.
    if ((first == "!" || first == "not") && third.empty()) return integerValue(second) == 0;
    if (third.empty()) {
        error = SyntaxError;
        return false;
    }
    const float n3 = numericValue(third);
    const bool t3 = truthValue(third);

    // Equality compares text, not numbers: "1" = "1.0" is false although "1" >= "1.0" is true.
    if (isOneOf(second, {"=", "==", "equals"})) return first == third;
    if (isOneOf(second, {"!=", "notEquals"})) return first != third;
    if (isOneOf(second, {">", "greaterThan"})) return n1 > n3;
    if (isOneOf(second, {">=", "greaterOrEqualThan"})) return n1 >= n3;
    if (isOneOf(second, {"<", "lessThan"})) return n1 < n3;
    if (isOneOf(second, {"<=", "lessOrEqualThan"})) return n1 <= n3;
    if (isOneOf(second, {"&", "&&", "and"})) return t1 && t3;
    if (isOneOf(second, {"|", "||", "or"})) return t1 || t3;

    error = "Error: Unknown operand in expression \"" + second + "\"!";
    return false;
}

float console_mathExprF(float left, const std::string& op, float right) {
    switch (arithmeticOp(op)) {
        case Op::Add: return left + right;
        case Op::Sub: return left - right;
        case Op::Mul: return left * right;
        case Op::Div: return left / right;
        case Op::None: break;
    }
    return 0.0f;
}

int console_mathExprI(int left, const std::string& op, int right, std::string& error) {
    error.clear();
    // Sums, differences and products wrap in 32-bit two's complement.
    const std::uint32_t l = static_cast<std::uint32_t>(left);
    // Signed overflow is undefined in C++, so the work is done on unsigned copies: 2147483647 + 1
    // comes back as -2147483648.
    const std::uint32_t r = static_cast<std::uint32_t>(right);
    switch (arithmeticOp(op)) {
        case Op::Add: return static_cast<int>(l + r);
        case Op::Sub: return static_cast<int>(l - r);
        case Op::Mul: return static_cast<int>(l * r);
        case Op::Div:
            if (right == 0) {
                error = "Error: Division by zero in expression!";
                return 0;
            }
            // The quotient would be 2147483648, one more than an int can hold, so this pair must
            // be caught before the division.
            if (left == INT_MIN && right == -1) {
                error = "Error: Integer overflow in expression!";
                return 0;
            }
            return left / right;
        case Op::None: break;
    }
    // An unknown operator ends here with the error still empty, so a caller can't tell it from a
    // genuine result of 0.
    return 0;
}

// Drops the message, so a refused division looks like an ordinary 0 to the caller.
int console_mathExprI(int left, const std::string& op, int right) {
    std::string error;
    return console_mathExprI(left, op, right, error);
}

namespace {
// Needs only + and - from the vector type; the caller supplies the zero value. Multiplication and
// division are recognised words but land in the default branch, so they give zero too.
template <class V>
V vectorExpr(const V& left, const std::string& op, const V& right, const V& zero) {
    switch (arithmeticOp(op)) {
        case Op::Add: return left + right;
        case Op::Sub: return left - right;
        default: return zero;
    }
}
}  // namespace

Vec2 console_mathExprV2(const Vec2& left, const std::string& op, const Vec2& right) {
    return vectorExpr<Vec2>(left, op, right, Vec2(0.0f, 0.0f));
}

Vec3 console_mathExprV3(const Vec3& left, const std::string& op, const Vec3& right) {
    return vectorExpr<Vec3>(left, op, right, Vec3(0.0f, 0.0f, 0.0f));
}

Vec4 console_mathExprV4(const Vec4& left, const std::string& op, const Vec4& right) {
    return vectorExpr<Vec4>(left, op, right, Vec4(0.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace vosk::zarn::io
