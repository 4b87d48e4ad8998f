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

enum Key : unsigned char {
    KeyNone = 0,
    KeyPageBack = 2,
    KeyPageForward = 6,
    KeyBackspace = 8,
    KeyTab = 9,
    KeyEnter = 13,
    KeyHistoryForward = 14,
    KeyHistoryBack = 16,
    KeyClear = 127,
    KeyExtended = 224,
};

// Has a value this tick and that value is above one half.
bool pressed(const GameInput& input, int action) {
    return action >= 0 && action < GINumInput && ((input.mMappedSet >> action) & 1u) != 0 &&
           input.mValues[action] > 0.5f;
}

// The first n characters of both texts agree, ignoring case; a text that ends earlier agrees
// only with an equal text.
bool samePrefix(const std::string& a, const std::string& b, size_t n) {
    return equalsIgnoreCase(a.substr(0, n), b.substr(0, n));
}

std::string text(const char* s) { return s ? s : ""; }

}  // namespace

void OldConsole::setPrompt(const std::string& prompt) { mPrompt = prompt + " "; }

void OldConsole::updateAsciiKey(char key) {
    const auto k = static_cast<unsigned char>(key);
    switch (k) {
    case KeyEnter: {
        std::string result;
        executeLine(mInputLine + "\n", result, true, true, true, false, false);
        mInputLine.clear();
        mInputLength = 0;
        break;
    }
    case KeyBackspace:
        if (mInputLength > 0) {
            mInputLine.pop_back();
            mInputLength = static_cast<int>(mInputLine.size());
        }
        break;
    case KeyClear:
        mInputLine.clear();
        mInputLength = 0;
        break;
    case KeyTab:
        autoCompletion();
        break;
    case KeyHistoryBack:
    case KeyHistoryForward: {
        const int n = static_cast<int>(mCommandHistory.size());
        if (n == 0) break;
        mHistoryIndex += k == KeyHistoryBack ? -1 : 1;
        if (mHistoryIndex < 0) mHistoryIndex = n - 1;
        if (mHistoryIndex >= n) mHistoryIndex = 0;
        mInputLine = mCommandHistory[static_cast<size_t>(mHistoryIndex)].substr(0, MaxInputLine);
        mInputLength = static_cast<int>(mInputLine.size());
        break;
    }
    case KeyPageBack:
    case KeyPageForward: {
        const int pages = mLinesPerPage > 0 ? static_cast<int>(mHistory.size() / size_t(mLinesPerPage)) : 0;
        if (pages == 0) break;
        mScrollPage += k == KeyPageBack ? 1 : -1;
        if (mScrollPage < 0) mScrollPage = 0;
        if (mScrollPage >= pages) mScrollPage = pages - 1;
        break;
    }
    case KeyNone:
        break;
    default:
        // The buffer holds MaxInputLine characters whatever the configured line size.
        if (mInputLength < mMaxLineSize && mInputLength < MaxInputLine) {
            mInputLine += key;
            mInputLength = static_cast<int>(mInputLine.size());
        }
        break;
    }
    if (k != KeyHistoryBack && k != KeyHistoryForward) mHistoryIndex = 0;
    if (k != KeyPageBack && k != KeyPageForward) mScrollPage = 0;
}

void OldConsole::update(char key, std::string& line, std::vector<std::string>& newLines) {
    auto k = static_cast<unsigned char>(key);
    if (mExtendedKeyPending) {
        if (k == 'H') k = KeyHistoryBack;
        else if (k == 'P') k = KeyHistoryForward;
        mExtendedKeyPending = false;
    }
    if (k == KeyExtended) {
        mExtendedKeyPending = true;
        return;
    }
    Console& self = *this;
    self.updateAsciiKey(static_cast<char>(k));
    line = mInputLine;
    const size_t count = std::min(mHistory.size(), static_cast<size_t>(std::max(mNewLineCount, 0)));
    newLines.insert(newLines.end(), mHistory.end() - static_cast<std::ptrdiff_t>(count), mHistory.end());
    mNewLineCount = 0;
}

void OldConsole::updateGameInput(const GameInput& input) {
    static const struct {
        int action;
        unsigned char key;
    } map[] = {{GIUp, KeyHistoryBack}, {GIDown, KeyHistoryForward}, {GIPageUp, KeyPageBack},
               {GIPageDown, KeyPageForward}};
    Console& self = *this;
    for (const auto& m : map) {
        if (pressed(input, m.action)) {
            self.updateAsciiKey(static_cast<char>(m.key));
            return;
        }
    }
}

void OldConsole::updateKeyMacros(const GameInput& input) {
    Console& self = *this;
    for (int i = 0; i < 5; ++i) {
        if (!pressed(input, GIScript1 + i) || mKeyMacroScripts[i].empty()) continue;
        std::string result;
        self.run(mKeyMacroScripts[i], "", "", "", "", "", "", "", "", result);
        return;
    }
}

void OldConsole::getLines(int count, std::vector<std::string>& lines) const {
    const long long total = static_cast<long long>(mHistory.size());
    long long shown = total;
    long long start = 0;
    if (static_cast<long long>(count) - 1 < total) {
        shown = static_cast<long long>(count) - 1;
        start = total - shown - static_cast<long long>(mScrollPage) * mLinesPerPage;
        if (start < 0) start = 0;
    }
    if (mScrollPage != 0) --shown;
    for (long long i = 0; i < shown && start + i < total; ++i) lines.push_back(mHistory[size_t(start + i)]);
    if (mScrollPage != 0) lines.push_back(std::string(60, '+'));
    lines.push_back(mPrompt + mInputLine);
}

void OldConsole::autoCompletion() {
    std::istringstream words(mInputLine);
    std::string word, second;
    words >> word >> second;

    const int length = static_cast<int>(mInputLine.size());
    mTabCount = length == mLastTabLength ? mTabCount + 1 : 0;
    if (mTabCount == 1 || (mTabCount == 2 && !mCompletingObjectNames)) output(mPrompt + mInputLine);
    if (!second.empty()) return;

    const size_t dot = word.find('.');
    const std::string objectPart = word.substr(0, dot);
    mCompletingObjectNames = dot == std::string::npos;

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
            if ((mAccess & c_fullAccess) == 0 && (b->getAccess() & c_fullAccess) != 0) continue;
            if (!equalsIgnoreCase(text(b->getObjectName()), objectPart)) continue;
            const std::string candidate = keyOf(b) + " ";
            if (!samePrefix(candidate, word, word.size()) || candidate.size() < word.size()) continue;
            record(b, candidate);
            if (mTabCount == 2) {
                const int minArgs = b->getMinNoArgs();
                const int maxArgs = b->getMaxNoArgs();
                std::string signature = candidate;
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
            if (seen.exists(name)) continue;
            const std::string candidate = name + ".";
            if (candidate.size() >= objectPart.size() && samePrefix(candidate, objectPart, objectPart.size()))
                record(b, candidate);
            seen.add(name, true);
        }
    }

    mLastTabLength = length;
    if (matches.empty()) return;

    // Extend the typed word as far as every candidate agrees.
    const std::string lastKey = keyOf(matches.back());
    size_t k = word.size();
    bool agree = true;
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

    const std::string completion = mCompletingObjectNames ? keyOf(matches.front()) : keyOf(matches.front()) + " ";
    mInputLine = completion.substr(0, std::min<size_t>(k, MaxInputLine));
    mInputLength = static_cast<int>(mInputLine.size());
    mLastTabLength = mInputLength;
}

}  // namespace vosk::zarn::io
