#include "TextPattern.h"

#include <regex>

namespace korrin_test {

namespace {

std::vector<std::string> groups(const std::smatch& m) {
    std::vector<std::string> out;
    for (const auto& g : m) out.push_back(g.matched ? g.str() : std::string());
    return out;
}

}  // namespace

bool matchesWhole(const std::string& text, const std::string& pattern) {
    return std::regex_match(text, std::regex(pattern));
}

bool containsMatch(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
}

std::vector<std::string> firstMatch(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return {};
    return groups(m);
}

std::vector<std::vector<std::string>> allMatches(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    std::vector<std::vector<std::string>> out;
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.push_back(groups(*it));
    return out;
}

std::string replaceAll(const std::string& text, const std::string& pattern, const std::string& replacement) {
    return std::regex_replace(text, std::regex(pattern), replacement);
}

}  // namespace korrin_test
