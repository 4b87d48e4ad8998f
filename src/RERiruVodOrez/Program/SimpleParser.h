#pragma once
// The command-line option parser: options are a prefix character, a registered key, one blank
// and a value ("+game MyMod").
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace vosk::qv {

class SimpleParser {
public:
    // A value holds at most this many characters; longer values are cut.
    static constexpr size_t MaxValueLength = 255;

    explicit SimpleParser(char prefix) : mPrefix(prefix) {}

    // An id that is already registered keeps its first key.
    void add(int id, const std::string& key);
    void remove(int id);

    // Recognises one option at the start of text (the text right behind a prefix character).
    // valueEnd, when given, receives the offset in text just past the value (and its quote).
    bool getKey(std::string_view text, int* id, std::string* value, size_t* valueStart = nullptr,
                size_t* valueEnd = nullptr) const;

    // Splits a whole command line; true when at least one prefix character was found.
    // Values of the keys in hiddenIds are left out of the echo line.
    bool parseString(const std::string& text, std::list<std::pair<int, std::string>>& out) const;

    // The text with the values of the given key ids cut out (for echoing lines that hold secrets).
    std::string maskValues(const std::string& text, const std::list<int>& hiddenIds) const;

    void setHiddenIds(const std::list<int>& ids) { mHiddenIds = ids; }

private:
    char mPrefix;
    std::map<int, std::string> mKeys;
    std::list<int> mHiddenIds;
};

// Joins the program's arguments (without the program's own name) into one command line: the
// first unchanged, every further one trimmed of blanks and tabs (unless it holds nothing else)
// and appended behind one blank.
std::string joinCommandLine(int count, const char* const* args);

}  // namespace vosk::qv
