#pragma once
// Regular expressions (std::regex's ECMAScript grammar) for tests that check a program's output.
//
// They are compiled once, in the test support library (TextPattern.cpp): <regex> instantiated in a
// test source costs it seconds of compile time.
#include <string>
#include <vector>

namespace korrin_test {

// Whether `pattern` matches the whole of `text`.
bool matchesWhole(const std::string& text, const std::string& pattern);
// Whether `pattern` matches somewhere in `text`.
bool containsMatch(const std::string& text, const std::string& pattern);
// The first match of `pattern` in `text`: [0] the matched text, [i] its i-th group ("" when the group
// took no part); empty when nothing matches.
std::vector<std::string> firstMatch(const std::string& text, const std::string& pattern);
// Every match of `pattern` in `text`, in order, each as firstMatch gives one.
std::vector<std::vector<std::string>> allMatches(const std::string& text, const std::string& pattern);
// `text` with every match of `pattern` replaced by `replacement` (in which $1 names the first group).
std::string replaceAll(const std::string& text, const std::string& pattern, const std::string& replacement);

}  // namespace korrin_test
