// The interactive side of OldConsole: the one-line editor fed one key at a time, command recall,
// page scrolling, Tab completion from the command registry, script keys and the visible lines.
#include <algorithm>
#include <sstream>

#include "Engine/Core/Hash.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/GameInput.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"

namespace vosk::zarn::io {

namespace {

// Has a value this tick and that value is above one half.
bool pressed(const GameInput& input, int action) {
    // The range test must come first: it guards both the shift, undefined for a negative or too
    // large count, and the array index.
    return action >= 0 && action < GINumInput && ((input.mMappedSet >> action) & 1u) != 0 &&
           input.mValues[action] > 0.5f;
}

// The first n characters of both texts agree, ignoring case; a text that ends earlier agrees
// only with an equal text.
bool samePrefix(const std::string& a, const std::string& b, size_t n) {
    return equalsIgnoreCase(a.substr(0, n), b.substr(0, n));
}

// Building a std::string from a null pointer is undefined, so a missing name becomes an empty
// text.
std::string text(const char* s) { return s ? s : ""; }

}  // namespace

// Sends at most one key per call; when several actions are pressed, the first in table order wins.
void OldConsole::updateGameInput(const GameInput& input) {
    static const struct {
        int action;
        unsigned char key;
    } map[] = {
        {GIUp, KeyHistoryBack}, {GIDown, KeyHistoryForward}, {GIPageUp, KeyPageBack}, {GIPageDown, KeyPageForward}};
    Console& self = *this;
    for (const auto& m : map) {
        if (pressed(input, m.action)) {
            self.updateAsciiKey(static_cast<char>(m.key));
            return;
        }
    }
}

// Runs at most one script per call. A pressed key without a script is passed over, so a later key
// can still act.
void OldConsole::updateKeyMacros(const GameInput& input) {
    Console& self = *this;
    for (int i = 0; i < 5; ++i) {
        if (!pressed(input, GIScript1 + i) || mKeyMacroScripts[i].empty()) continue;
        std::string result;
        self.run(mKeyMacroScripts[i], "", "", "", "", "", "", "", "", result);
        return;
    }
}

// Collects the registry entries that fit the first word, prints more about them with each repeated
// Tab, and finally extends the input line as far as they all agree. Without a dot it completes
// object names, with one the methods of that object.
void OldConsole::autoCompletion() {
    std::istringstream words(mInputLine);
    std::string word, second;
    words >> word >> second;

    const int length = static_cast<int>(mInputLine.size());
    // An unchanged length since the last Tab counts as a repeat. If the first Tab turns "ga" into
    // "game.", 5 is remembered, and a second Tab at length 5 raises the count to 1. Count 1 lists
    // the candidates, count 2 the method signatures.
    mTabCount = length == mLastTabLength ? mTabCount + 1 : 0;
    // Repeats the input line above each listing; the second listing exists only for methods.
    if (mTabCount == 1 || (mTabCount == 2 && !mCompletingObjectNames)) output(mPrompt + mInputLine);
    if (!second.empty()) return;

    const size_t dot = word.find('.');
    const std::string objectPart = word.substr(0, dot);
    mCompletingObjectNames = dot == std::string::npos;

    // Starts above any expected name length; the shortest candidate then limits how far the line
    // can grow.
    size_t shortest = 10000;
    std::vector<const ConsoleObject*> matches;
    auto keyOf = [&](const ConsoleObject* b) {
        return mCompletingObjectNames ? text(b->getObjectName()) + "."
                                      : text(b->getObjectName()) + "." + text(b->getFunctionName());
    };
    auto record = [&](const ConsoleObject* b, const std::string& candidate) {
        shortest = std::min(shortest, candidate.size());
        matches.push_back(b);
        if (mTabCount == 1) output(candidate);
    };

    const auto& all = mainConsoleObjects.getConsoleObjects();
    if (!mCompletingObjectNames) {
        for (const ConsoleObject* b : all) {
            if (!b->isActive()) continue;
            // Methods marked for full access are not offered to a console that lacks it.
            if ((mAccess & c_fullAccess) == 0 && (b->getAccess() & c_fullAccess) != 0) continue;
            if (!equalsIgnoreCase(text(b->getObjectName()), objectPart)) continue;
            // The trailing space marks a finished method name, and counts towards the candidate's
            // length used below.
            const std::string candidate = keyOf(b) + " ";
            if (!samePrefix(candidate, word, word.size()) || candidate.size() < word.size()) continue;
            record(b, candidate);
            if (mTabCount == 2) {
                const int minArgs = b->getMinNoArgs();
                const int maxArgs = b->getMaxNoArgs();
                std::string signature = candidate;
                // The bracket opens at the first optional argument: with a minimum of 1 and a
                // maximum of 3, the list reads as one type followed by two inside brackets.
                for (int i = 0; i < maxArgs; ++i) {
                    signature += (minArgs != maxArgs && i == minArgs) ? " [" : " ";
                    signature += mainConsoleObjects.typeAsString(text(b->getArgType(i)));
                }
                if (minArgs != maxArgs) signature += "]";
                signature += " -> " + mainConsoleObjects.typeAsString(text(b->getReturnType()));
                if (b->hasRange()) {
                    const auto range = b->getRangeAsString();
                    signature += " (" + range.first + ", " + range.second + ")";
                }
                output(signature);
            }
        }
    } else {
        // Object names seen so far; letter case is folded for hashing but names compare exactly.
        Hash<std::string, bool, StringHashFunc> seen(StringHashFunc(), 3011);
        for (const ConsoleObject* b : all) {
            if (!b->isActive()) continue;
            const std::string name = text(b->getObjectName());
            // The registry can hold many methods of one object, so its name turns up repeatedly
            // but should be offered once. Names that don't fit are remembered too.
            if (seen.exists(name)) continue;
            const std::string candidate = name + ".";
            if (candidate.size() >= objectPart.size() && samePrefix(candidate, objectPart, objectPart.size()))
                record(b, candidate);
            seen.add(name, true);
        }
    }

    // Stored before the early return, so that a Tab without matches still counts towards the next
    // one.
    mLastTabLength = length;
    if (matches.empty()) return;

    // Extend the typed word as far as every candidate agrees.
    const std::string lastKey = keyOf(matches.back());
    size_t k = word.size();
    bool agree = true;
    // Tries one more character at a time, and the step that fails is taken back afterwards. For
    // "game.s" with game.save and game.score, 7 characters already differ, so k returns to 6. With
    // game.save alone, k stops at 10, which includes the trailing space.
    while (agree && k <= shortest) {
        ++k;
        for (const ConsoleObject* m : matches) {
            if (!samePrefix(keyOf(m), lastKey, k)) {
                agree = false;
                break;
            }
        }
    }
    --k;

    // The text comes from the first match, so the registry's letter case replaces what was typed.
    const std::string completion = mCompletingObjectNames ? keyOf(matches.front()) : keyOf(matches.front()) + " ";
    mInputLine = completion.substr(0, std::min<size_t>(k, MaxInputLine));
    mInputLength = static_cast<int>(mInputLine.size());
    // Remembers the completed length, without which the next Tab would not count as a repeat.
    mLastTabLength = mInputLength;
}

}  // namespace vosk::zarn::io
