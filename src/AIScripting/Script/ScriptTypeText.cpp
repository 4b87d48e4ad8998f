/*
 * Converts script enum values to and from console words through constant tables, one pair per
 * type: names indexed by value for writing, word and value pairs for reading. Each stream operator
 * hands its tables to one of two shared templates, which do the lookup and warn when it fails.
 * Every name a writer can put out is also in that type's word table with the same value, so
 * written text reads back unchanged. The two tables of a type and its enum must therefore change
 * together.
 */
#include "AIScripting/Script/ScriptTypeText.h"

#include <strings.h>

#include <string>

#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {

// One type's words: the value each gives (several words may give one value) and the name each
// value is written as (null: none).
struct WordForm {
    // Must not be null, since strcasecmp gets it unchecked.
    const char* word;
    int value;
};

// A word without letters (a symbol) compares exactly.
template <size_t N>
int readTypeWord(std::istream& in, const WordForm (&words)[N], int unknown,
                 const char* warning = " is an unknown command type.") {
    // Stays empty when the stream has nothing left; no table holds an empty word, so that case
    // ends in the warning and the unknown value too.
    std::string word;
    in >> word;
    // Whole words are compared, so "<=" passes the earlier "<" entry and gives 2, while "<5"
    // without a space matches nothing.
    for (const WordForm& w : words)
        if (strcasecmp(word.c_str(), w.word) == 0) return w.value;
    // The bad word is already consumed and no fail bit is set for it, so a caller can't detect it
    // from the stream state.
    zarn::streamWarning() << "Error: " << word << warning;
    return unknown;
}

// N is deduced from the table, so the range check follows when names are added.
template <size_t N>
std::ostream& writeTypeName(std::ostream& out, const char* const (&names)[N], int value,
                            const char* warning = " is an unknown Script Command Type") {
    // The range tests must come before the lookup: with the 14 updater names, 13 is read and 14
    // never indexes the array.
    if (value >= 0 && value < int(N) && names[value] != nullptr)
        out << names[value];
    else
        zarn::streamWarning() << "Error: " << value << warning;
    return out;
}

constexpr const char* kFlowTypeNames[] = {"Call", "If", "Parallel", "Serial", "When", "While", "Unknown"};
constexpr WordForm kFlowTypeWords[] = {{"Call", 0}, {"If", 1},    {"Parallel", 2}, {"Serial", 3},
                                       {"When", 4}, {"While", 5}, {"Unknown", 6}};

// Value 3 has two words but one name, so "info" is read as 3 and written back as "Information".
constexpr const char* kVariableTypeNames[] = {"Bool", "Bot", "Float", "Information", "Int", "Vec3", "Unknown"};
constexpr WordForm kVariableTypeWords[] = {{"Bool", 0},        {"Bot", 1}, {"Float", 2}, {"Info", 3},
                                           {"Information", 3}, {"Int", 4}, {"Vec3", 5},  {"Unknown", 6}};

// Has no "Unknown" entry, unlike the other tables of names or words: that word reaches SCTUnknown
// only through the fallback, with a warning.
constexpr const char* kCommandTypeNames[] = {"Avoid",        "Change", "Fire",  "Idle",
                                             "MedicSupport", "Move",   "Scout", "TakeCover"};
constexpr WordForm kCommandTypeWords[] = {{"Avoid", 0},        {"Change", 1}, {"Fire", 2},  {"Idle", 3},
                                          {"MedicSupport", 4}, {"Move", 5},   {"Scout", 6}, {"TakeCover", 7}};

constexpr const char* kMoveTypeNames[] = {"Follow", "MoveTo", "Patrol", "Unknown"};
constexpr WordForm kMoveTypeWords[] = {{"Follow", 0}, {"MoveTo", 1}, {"Patrol", 2}, {"Unknown", 3}};

// The nulls hold places 5 and 8, which have no word either. Without them "PlayerVehicle" would
// slide from 9 to 7 and be written for the wrong value.
constexpr const char* kUpdaterTypeNames[] = {
    "BotExists", "BotDistance", "BotPosition",   "BotHealth",    "BotVehicle",     nullptr,          "ExecutionTime",
    "Time",      nullptr,       "PlayerVehicle", "PlayerExists", "PlayerDistance", "PlayerPosition", "Unknown"};
constexpr WordForm kUpdaterTypeWords[] = {{"BotExists", 0},       {"BotDistance", 1},     {"BotPosition", 2},
                                          {"BotHealth", 3},       {"BotVehicle", 4},      {"Time", 7},
                                          {"ExecutionTime", 6},   {"PlayerVehicle", 9},   {"PlayerExists", 10},
                                          {"PlayerDistance", 11}, {"PlayerPosition", 12}, {"Unknown", 13}};

constexpr const char* kCompareTypeSymbols[] = {"<", ">", "<=", ">=", "==", "!=", "?"};
// Name and symbol share a value, so "lessequal" gives 2 and is written as "<=".
constexpr WordForm kCompareTypeWords[] = {
    {"Less", 0}, {"<", 0},     {"Greater", 1}, {">", 1},        {"LessEqual", 2}, {"<=", 2},      {"GreaterEqual", 3},
    {">=", 3},   {"Equal", 4}, {"==", 4},      {"NotEqual", 5}, {"!=", 5},        {"Unknown", 6}, {"?", 6}};

}  // namespace

std::ostream& operator<<(std::ostream& out, ScriptFlowType type) { return writeTypeName(out, kFlowTypeNames, type); }
std::istream& operator>>(std::istream& in, ScriptFlowType& type) {
    // Assigned on every path, so a failed read overwrites the caller's earlier value instead of
    // keeping it.
    type = ScriptFlowType(readTypeWord(in, kFlowTypeWords, SFTUnknown));
    return in;
}
std::ostream& operator<<(std::ostream& out, ScriptVariableType type) {
    return writeTypeName(out, kVariableTypeNames, type);
}
std::istream& operator>>(std::istream& in, ScriptVariableType& type) {
    type = ScriptVariableType(readTypeWord(in, kVariableTypeWords, VTUnknown));
    return in;
}
std::ostream& operator<<(std::ostream& out, ScriptCommandType type) {
    return writeTypeName(out, kCommandTypeNames, type);
}
std::istream& operator>>(std::istream& in, ScriptCommandType& type) {
    type = ScriptCommandType(readTypeWord(in, kCommandTypeWords, SCTUnknown));
    return in;
}
std::ostream& operator<<(std::ostream& out, SCMoveType type) { return writeTypeName(out, kMoveTypeNames, type); }
std::istream& operator>>(std::istream& in, SCMoveType& type) {
    type = SCMoveType(readTypeWord(in, kMoveTypeWords, SCMTUnknown));
    return in;
}
std::ostream& operator<<(std::ostream& out, ScriptVariableUpdaterType type) {
    return writeTypeName(out, kUpdaterTypeNames, type);
}
std::istream& operator>>(std::istream& in, ScriptVariableUpdaterType& type) {
    type = ScriptVariableUpdaterType(readTypeWord(in, kUpdaterTypeWords, SVUTUnknown));
    return in;
}
std::ostream& operator<<(std::ostream& out, SVUCompareType type) {
    return writeTypeName(out, kCompareTypeSymbols, type, " is an unknown Compare Type");
}
std::istream& operator>>(std::istream& in, SVUCompareType& type) {
    type = SVUCompareType(readTypeWord(in, kCompareTypeWords, SVUCTUnknown, " is an unknown compare type."));
    return in;
}

}  // namespace vosk::qv::ai
