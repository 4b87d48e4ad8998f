#pragma once
// The server filter's small language: a field's text (terms of an optional operator and a value,
// joined by " and " or " or ") checked and turned into one clause of the query expression the
// internet service receives, and the ping field's text turned into an operator code and a number
// that the lobby checks against each server itself. None of these keeps state or reports anything.
#include <string>

namespace vosk::qv {

// One token read from a filter text and the index at which reading goes on after it; -1 when
// nothing could be read.
struct Filter {
    std::string text;
    int position = -1;
};

// The clause of one field: every term compares `key`; `numeric` values are digit strings written
// without quotes, other values are quoted; `defaultOperator` (one character) stands where the user
// typed none. Empty for an empty text and for an invalid one.
std::string validateFilter(std::string key, std::string text, bool numeric, std::string defaultOperator);
// The operator at the position (one blank before it skipped); the default one, consuming nothing,
// where none is typed.
Filter getBoolean(int position, std::string text, std::string defaultOperator);
// The value at the position; the returned position counts only the characters kept.
Filter getString(int position, std::string text, bool numeric);
// The next glue word at or after the position; " and " anywhere wins over a nearer " or ".
Filter getGlue(int position, std::string text);
// "~=" and then "~" become " LIKE ", "*" becomes "%", over the whole text.
std::string replaceWildcards(std::string text);

// The ping operator codes: no check, and a server's ping below, above, at least, at most or equal
// to the number.
enum PingFilterCode : int { PFNone = 0, PFLess = 1, PFGreater = 2, PFGreaterEqual = 3, PFLessEqual = 4, PFEqual = 5 };
// The code of a ping text; the number read is stored in *value (0 when no digit follows), except
// for an empty text and a three-character one with a blank second character.
int validatePingFilter(std::string text, int* value);

}  // namespace vosk::qv
