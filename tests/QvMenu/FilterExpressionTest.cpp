// The server filter's language: the field texts turned into clauses of the internet query, with
// the defaults the filter page uses, and the ping texts turned into the lobby's code and number.
#include <gtest/gtest.h>

#include <string>

#include "QvMenu/FilterExpression.h"

namespace {

using vosk::qv::validateFilter;
using vosk::qv::validatePingFilter;

struct ClauseCase {
    const char* text;
    const char* key;
    bool numeric;
    const char* clause;
};

// The field's clause with the page's default operator: "~" for a text field, ">" for the players.
std::string clauseOf(const ClauseCase& c) { return validateFilter(c.key, c.text, c.numeric, c.numeric ? ">" : "~"); }

TEST(FilterExpression, FieldTextsBecomeClauses) {
    const ClauseCase cases[] = {
        {"abc", "hostname", false, "hostname LIKE 'abc%'"},
        {"~abc", "hostname", false, "hostname LIKE 'abc%'"},
        {"abc*", "hostname", false, "hostname LIKE 'abc%'"},
        {"*abc", "hostname", false, "hostname LIKE '%abc%'"},
        {"~=abc", "hostname", false, "hostname LIKE 'abc'"},
        {"=abc", "hostname", false, "hostname='abc'"},
        {"!=abc", "hostname", false, "hostname!='abc'"},
        {"'big map'", "mapname", false, "mapname LIKE 'big map%'"},
        {"big map", "mapname", false, "mapname LIKE 'big%'"},
        {"abc or def", "gametype", false, "gametype LIKE 'abc%' or gametype LIKE 'def%'"},
        {"a and b or c", "gametype", false, "gametype LIKE 'a%' and gametype LIKE 'b%' or gametype LIKE 'c%'"},
        {"=abc or ~=def", "hostname", false, "hostname='abc' or hostname LIKE 'def'"},
        {"5", "numplayers", true, "numplayers>5"},
        {"= 5", "numplayers", true, "numplayers=5"},
        {">=5 and <10", "numplayers", true, "numplayers>=5 and numplayers<10"},
        {"abc", "numplayers", true, ""},
        // The edge cases: nothing typed, nothing to read, one blank taken and two not.
        {"", "hostname", false, ""},
        {"   ", "hostname", false, ""},
        {"~", "hostname", false, ""},
        {"=''", "hostname", false, ""},
        {"=  abc", "hostname", false, ""},
        {"= abc", "hostname", false, "hostname='abc'"},
        // Words after an unquoted value are skipped up to the next glue word, and " and " found later
        // wins over a nearer " or ".
        {"abc xyz and def", "hostname", false, "hostname LIKE 'abc%' and hostname LIKE 'def%'"},
        {"a or b and c", "hostname", false, "hostname LIKE 'a%' and hostname LIKE 'c%'"},
        // A glue word at the end is copied; one more blank after it is a term of nothing.
        {"abc and ", "hostname", false, "hostname LIKE 'abc%' and "},
        {"abc and  ", "hostname", false, ""},
        {"!abc", "hostname", false, "hostname!'abc'"},
        {"<>abc", "hostname", false, "hostname<'>abc'"},
        // The replacements work over the whole clause, quoted values included.
        {"=~abc", "hostname", false, "hostname=' LIKE abc'"},
        {"~a*", "hostname", false, "hostname LIKE 'a%'"},
        {"-5", "numplayers", true, ""},
    };
    for (const ClauseCase& c : cases) EXPECT_EQ(clauseOf(c), c.clause) << "\"" << c.text << "\" for " << c.key;
}

TEST(FilterExpression, TheTokenReadersPositions) {
    // The default operator consumes nothing; a typed one and its "=" do, after one skipped blank.
    EXPECT_EQ(vosk::qv::getBoolean(0, "abc", "~").text, "~");
    EXPECT_EQ(vosk::qv::getBoolean(0, "abc", "~").position, 0);
    EXPECT_EQ(vosk::qv::getBoolean(0, " >=5", ">").text, ">=");
    EXPECT_EQ(vosk::qv::getBoolean(0, " >=5", ">").position, 3);
    EXPECT_EQ(vosk::qv::getBoolean(0, " ", "~").position, -1);
    // The value's position counts only the kept characters: a skipped blank and quotes are not.
    const vosk::qv::Filter quoted = vosk::qv::getString(0, " 'a b' or c", false);
    EXPECT_EQ(quoted.text, "'a b'");
    EXPECT_EQ(quoted.position, 3);
    EXPECT_EQ(vosk::qv::getString(0, "12x", true).position, -1);
    // " and " anywhere after the position before a nearer " or ".
    EXPECT_EQ(vosk::qv::getGlue(0, "a or b and c").text, " and ");
    EXPECT_EQ(vosk::qv::getGlue(0, "a or b and c").position, 11);
    EXPECT_EQ(vosk::qv::getGlue(0, "a or b").position, 5);
    EXPECT_EQ(vosk::qv::getGlue(2, "a or b").position, -1);
}

TEST(FilterExpression, PingTextsGiveACodeAndANumber) {
    const struct {
        const char* text;
        int code;
        int value;  // 77: left as it was
    } cases[] = {
        {"100", 1, 100}, {"<100", 1, 100}, {">50", 2, 50},
        {"> 50", 2, 50}, {">=50", 3, 50},  {"> =50", 3, 50},
        {"<=50", 4, 50}, {"=50", 5, 50},   {"50abc", 1, 50},
        {"> 5", 0, 77},  {"5", 0, 5},      {"0", 0, 0},
        {"abc", 0, 0},   {"==5", 0, 0},    {"<-5", 1, -5},
        {"", 0, 77},     {"-5", 1, -5},    {"99999999999", 1, 2147483647},
    };
    for (const auto& c : cases) {
        int value = 77;
        EXPECT_EQ(validatePingFilter(c.text, &value), c.code) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

}  // namespace
