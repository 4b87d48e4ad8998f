/*
 * Runs console lines through a parser with full access and completes command names on Tab.
 * LocalConsole does the parsing and the matching; InteractiveConsole edits the line and passes
 * execution and completion to the console it wraps. Completion goes from autoCompletion, which
 * splits the typed word at its dots, to autoComplete, which returns the candidates and the length
 * they share, and back into the input line. The Tab count and last line length persist between
 * calls and decide when the candidates are listed.
 */
#include "engine/console/Console2Consoles.h"

#include <strings.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "Engine/Core/Debug.h"
#include "engine/console/Console2Manager.h"

namespace vosk::zarn::console {

// ---- LocalConsole -------------------------------------------------------------------------

Console::ResultType LocalConsole::executeLine(const std::string& line, std::string& result) {
    // The cast relies on ResultType having the same numbers as the parser's status values; change
    // both together.
    return static_cast<ResultType>(mParser.handleCommand(line, result, c_fullAccess));
}

Console::ResultType LocalConsole::executeLine(const std::string& line) {
    std::string result;
    return executeLine(line, result);
}

bool LocalConsole::executeLines(const std::list<std::string>& lines,
                                std::list<std::pair<ResultType, std::string>>& results) {
    // An error does not stop the batch, and the return value is true regardless; failures show
    // only in the per-line codes, which are appended to whatever the list already holds.
    for (const std::string& line : lines) {
        std::string text;
        const ResultType code = executeLine(line, text);
        results.emplace_back(code, std::move(text));
    }
    return true;
}

bool LocalConsole::executeLines(const std::list<std::string>& lines) {
    for (const std::string& line : lines) executeLine(line);
    return true;
}

// Pass an empty candidate list: names already in it would take part in the shared prefix.
int LocalConsole::autoComplete(const char* text, const char* objectName, std::list<std::string>& candidates) {
    const std::vector<Object*>* objects = mParser.objects().getObjects(objectName);
    if (objects == nullptr) return -1;
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    for (const Object* object : *objects) {
        const char* name = object->getName();
        // Empty or null text gives length 0, which matches every named command.
        if (name != nullptr && strncasecmp(name, text != nullptr ? text : "", length) == 0)
            candidates.emplace_back(name);
    }
    if (candidates.empty()) return -1;

    // The longest prefix all candidates share, ignoring case.
    const std::string& first = candidates.front();
    // Starts at the typed length, which all matches share. For "se" with setTeam and setHealth,
    // "set" agrees and "setT" differs from "setH", so 3 is returned; a lone match returns its full
    // length.
    size_t i = length;
    for (; i < first.size(); ++i)
        for (const std::string& candidate : candidates)
            if (candidate.size() < i + 1 || strncasecmp(candidate.c_str(), first.c_str(), i + 1) != 0)
                return static_cast<int>(i);
    return static_cast<int>(i);
}

// ---- InteractiveConsole -------------------------------------------------------------------

InteractiveConsole::InteractiveConsole(console::Console* console)
    : io::EditingConsole(Parser::MaxScriptLine, true), mConsole(console), mParser(&console->getParser()) {}

// mParser points into the wrapped console and dies with it, so it is not deleted separately.
InteractiveConsole::~InteractiveConsole() { delete mConsole; }

void InteractiveConsole::scriptPosition(std::string& file, int& line, bool& toStandardOutput) const {
    file = mParser->getCurrentFile();
    line = mParser->getLineNumber();
    toStandardOutput = false;
}

void InteractiveConsole::autoCompletion() {
    std::istringstream words(mInputLine);
    std::string word;
    words >> word;

    // The word's parts between dots, at most five; the prefix is every part a dot follows.
    static constexpr size_t MaxParts = 5;
    std::vector<std::string> parts;
    std::string prefix;
    for (size_t start = 0;;) {
        const size_t dot = word.find('.', start);
        parts.push_back(word.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        prefix += (parts.size() > 1 ? "." : "") + parts.back();
        // After a trailing dot this equals the word's size, which substr accepts: "a.b." gives the
        // parts "a", "b" and "" with prefix "a.b".
        start = dot + 1;
        if (parts.size() == MaxParts) break;
    }

    std::list<std::string> candidates;
    if (parts.size() == 1) {
        const int length = mConsole->autoComplete(parts[0].c_str(), nullptr, candidates);
        // A length of 0 means the candidates share no first letter, so the typed line is left
        // alone.
        if (length > 0) setInputLine(candidates.front().substr(0, static_cast<size_t>(length)));
    } else if (parts.size() == 2) {
        const int length = mConsole->autoComplete(parts[1].c_str(), parts[0].c_str(), candidates);
        if (length > 0) setInputLine(parts[0] + "." + candidates.front().substr(0, static_cast<size_t>(length)));
    } else if (parts.size() == 3) {
        streamDebug() << "Not supported yet!!!";
    }

    const int length = static_cast<int>(mInputLine.size());
    // Measured after completion: if Tab turns "se" into "set", the length changed and the count is
    // 0; a second Tab leaves it at 3 and lists the candidates; a third makes the count 2 and
    // prints nothing.
    mTabCount = length == mLastTabLength ? mTabCount + 1 : 0;
    if (mTabCount == 1) {
        output(mPrompt + mInputLine);
        for (const std::string& candidate : candidates) output(prefix.empty() ? candidate : prefix + "." + candidate);
    }
    mLastTabLength = length;
}

}  // namespace vosk::zarn::console
