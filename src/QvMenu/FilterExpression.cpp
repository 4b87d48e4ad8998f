#include "QvMenu/FilterExpression.h"

#include <climits>
#include <cstring>

namespace vosk::qv {

namespace {

bool isOperatorCharacter(char c) { return c != 0 && std::strchr("=!<>~", c) != nullptr; }

// The operator typed at the position, with the position after it; -1 when none is there.
Filter readOperator(size_t position, const std::string& text) {
    if (position >= text.size() || !isOperatorCharacter(text[position])) return Filter{};
    Filter found{std::string(1, text[position]), static_cast<int>(position) + 1};
    if (position + 1 < text.size() && text[position + 1] == '=') {
        found.text += '=';
        ++found.position;
    }
    return found;
}

// The number at the start of the text as the C library reads one: leading blanks and a sign, digits
// up to the first other character, 0 without a digit; beyond the int range the nearest limit.
int readNumber(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long number = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        if (number <= INT_MAX) number = number * 10 + (text[at] - '0');
    if (negative) number = -number;
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

}  // namespace

Filter getBoolean(int position, std::string text, std::string defaultOperator) {
    if (position < 0) return Filter{};
    size_t at = static_cast<size_t>(position);
    if (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) return Filter{};
    if (isOperatorCharacter(text[at])) return readOperator(at, text);
    // The default operator read as if it were typed there; the position then refers to the text as
    // given, none of whose characters was taken.
    text.insert(at, defaultOperator);
    Filter found = readOperator(at, text);
    if (found.position == -1) return Filter{};
    found.position -= static_cast<int>(defaultOperator.size());
    return found;
}

Filter getString(int position, std::string text, bool numeric) {
    if (position < 0) return Filter{};
    std::string value;
    int end = position;
    bool quoted = false, leadingBlank = true;
    for (size_t at = static_cast<size_t>(position); at < text.size(); ++at) {
        const char c = text[at];
        if (c == ' ' && !quoted) {
            if (!leadingBlank) break;
            leadingBlank = false;
            continue;
        }
        if (c == '\'') {
            if (quoted) break;
            quoted = true;
            continue;
        }
        leadingBlank = false;
        if (numeric && (c < '0' || c > '9')) return Filter{value, -1};
        value += c;
        ++end;
    }
    if (value.empty()) return Filter{};
    if (!numeric) value = "'" + value + "'";
    return Filter{value, end};
}

Filter getGlue(int position, std::string text) {
    if (position < 0) return Filter{};
    const size_t from = static_cast<size_t>(position);
    if (const size_t i = text.find(" and ", from); i != std::string::npos)
        return Filter{" and ", static_cast<int>(i) + 5};
    if (const size_t i = text.find(" or ", from); i != std::string::npos)
        return Filter{" or ", static_cast<int>(i) + 4};
    return Filter{};
}

std::string replaceWildcards(std::string text) {
    for (size_t at; (at = text.find("~=")) != std::string::npos;) text.replace(at, 2, " LIKE ");
    for (size_t at; (at = text.find('~')) != std::string::npos;) text.replace(at, 1, " LIKE ");
    for (size_t at; (at = text.find('*')) != std::string::npos;) text.replace(at, 1, "%");
    return text;
}

std::string validateFilter(std::string key, std::string text, bool numeric, std::string defaultOperator) {
    if (text.empty()) return std::string();
    std::string clause;
    int position = 0;
    do {
        const Filter op = getBoolean(position, text, defaultOperator);
        if (op.position == -1) return std::string();
        position = op.position;
        clause += key + op.text;
        const Filter value = getString(position, text, numeric);
        if (value.position == -1) return std::string();
        position = value.position;
        std::string shown = value.text;
        // "~" compares the start of the value unless the user ended it with "*" (the wildcard goes
        // inside the closing quote).
        if (op.text == "~" && shown.size() > 1 && shown[shown.size() - 2] != '*') shown.insert(shown.size() - 1, "*");
        clause += shown;
        const Filter glue = getGlue(position, text);
        position = glue.position;
        if (position != -1 && !glue.text.empty()) clause += glue.text;
    } while (position != -1 && position != static_cast<int>(text.size()));
    return replaceWildcards(clause);
}

int validatePingFilter(std::string text, int* value) {
    int code = PFNone;
    size_t operatorCharacters = 0;
    if (text.size() >= 2) {
        switch (text[0]) {
            case '>': code = PFGreater, operatorCharacters = 1; break;
            case '<': code = PFLess, operatorCharacters = 1; break;
            case '=': code = PFEqual, operatorCharacters = 1; break;
            default: code = PFLess; break;
        }
        if (text.size() >= 3) {
            char looked = text[1];
            if (looked == ' ') {
                if (text.size() == 3) return PFNone;
                ++operatorCharacters;
                looked = text[2];
            }
            if (looked == '=') {
                if (code == PFGreater || code == PFLess) {
                    code = code == PFGreater ? PFGreaterEqual : PFLessEqual;
                    ++operatorCharacters;
                } else {
                    code = PFNone;
                }
            }
        }
    }
    if (operatorCharacters >= text.size()) return PFNone;
    const int number = readNumber(text.substr(operatorCharacters));
    if (value != nullptr) *value = number;
    return number == 0 ? PFNone : code;
}

}  // namespace vosk::qv
