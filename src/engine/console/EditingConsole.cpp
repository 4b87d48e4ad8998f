#include "engine/console/EditingConsole.h"

#include <algorithm>
#include <utility>

#include "Engine/Core/Debug.h"
#include "engine/console/SecretLines.h"

namespace vosk::zarn::io {

// ---- Settings -----------------------------------------------------------------------------

void EditingConsole::setMaxHistorySize(int size) {
    mMaxHistorySize = size;
    while (!mHistory.empty() && static_cast<long>(mHistory.size()) > (size < 0 ? 0 : size)) mHistory.pop_front();
}

void EditingConsole::setMaxCommandHistorySize(int size) {
    mMaxCommandHistorySize = size;
    while (!mCommandHistory.empty() && static_cast<long>(mCommandHistory.size()) > (size < 0 ? 0 : size))
        mCommandHistory.pop_front();
}

void EditingConsole::setInputLine(const std::string& line) {
    mInputLine = line.substr(0, MaxInputLine);
    mInputLength = static_cast<int>(mInputLine.size());
}

bool EditingConsole::bindKeyToConsoleScript(int key, const std::string& fileName) {
    if (key < 1 || key > 5) return false;
    mKeyMacroScripts[key - 1] = fileName;
    return true;
}

// ---- Output -------------------------------------------------------------------------------

void EditingConsole::storeHistoryLine(std::string&& line) {
    // A limit of 0 or below keeps nothing.
    if (mMaxHistorySize <= 0) return;
    while (static_cast<long>(mHistory.size()) >= mMaxHistorySize) mHistory.pop_front();
    mHistory.push_back(std::move(line));
    ++mNewLineCount;
}

void EditingConsole::output(const std::string& text) {
    // A width below 1 is taken as 1 so that wrapping always makes progress.
    const size_t wrapAt = static_cast<size_t>(mMaxLineSize < 1 ? 1 : mMaxLineSize) + 1;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end - start < wrapAt) {
            // Most lines: one piece, made once.
            if (end > start) storeHistoryLine(text.substr(start, end - start));
        } else {
            // Pieces of wrapAt characters; each continuation starts with a blank. A line that
            // ends exactly at a piece's end leaves a lone blank after it.
            std::string current;
            for (size_t i = start; i < end;) {
                const size_t take = std::min(end - i, wrapAt - current.size());
                current.append(text, i, take);
                i += take;
                if (current.size() >= wrapAt) {
                    storeHistoryLine(std::move(current));
                    current = " ";
                }
            }
            if (!current.empty()) storeHistoryLine(std::move(current));
        }
        start = end + 1;
    }
}

// ---- Line execution -----------------------------------------------------------------------

void EditingConsole::executeLine(const std::string& text, std::string& result, bool echoInput, bool showResult,
                                 bool addToHistory, bool ignoreEchoFlags, bool fromScript) {
    size_t start = 0;
    // The line, its result and the texts shown for it are kept from line to line, so that a line
    // of a script reuses the memory of the one before.
    std::string line;
    std::string r;
    std::string shownText;
    std::string errorAt;
    std::string error;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) break;  // a last line without a line feed is not executed
        line.assign(text, start, end - start);
        start = end + 1;

        // Every client of a shared console sees its echo and can recall its history: passwords
        // are masked in both.
        std::string shown = echoInput || addToHistory ? lineWithoutSecrets(line) : std::string();
        if (echoInput) {
            shownText.assign(mPrompt).append(shown);
            output(shownText);
        }
        if (line.empty()) continue;
        if (addToHistory && mMaxCommandHistorySize > 0) {
            std::string stored = std::move(shown);
            if (mCommandHistory.empty() || mCommandHistory.back() != stored) {
                while (static_cast<long>(mCommandHistory.size()) >= mMaxCommandHistorySize) mCommandHistory.pop_front();
                mCommandHistory.push_back(std::move(stored));
            }
        }
        r.clear();
        int status;
        if (line.size() > static_cast<size_t>(mMaxExecutedLine)) {
            r = "Line is too long, the max no of characters is " + std::to_string(mMaxExecutedLine) + "!";
            status = LSError;
        } else {
            status = executeOneLine(line, r, fromScript);
        }
        switch (status) {
            case LSExecuted:
                if (showResult) output(r);
                break;
            case LSError:
                if (!ignoreEchoFlags && mEchoErrors) {
                    std::string file;
                    int lineNumber = 0;
                    bool toStandardOutput = false;
                    scriptPosition(file, lineNumber, toStandardOutput);
                    errorAt.assign("Error ").append(file).append(" (").append(std::to_string(lineNumber));
                    errorAt.append("): ").append(r);
                    error.assign("Error ").append(file).append(": ").append(r);
                    output(errorAt);
                    output(error);
                    if (toStandardOutput) {
                        streamWarning() << errorAt;
                        streamWarning() << error;
                    }
                } else if (showResult) {
                    shownText.assign("Error: ").append(r);
                    output(shownText);
                }
                break;
            case LSEcho:
                if ((!ignoreEchoFlags && mEcho) || showResult) {
                    shownText.assign("Echo: ").append(r);
                    output(shownText);
                }
                break;
            default: break;
        }
        if (fromScript) advanceScriptLine();
        result += r;
    }
}

void EditingConsole::executeLines(const std::list<std::string>& lines, std::list<std::string>& results, bool echoInput,
                                  bool showResult, bool addToHistory) {
    for (const std::string& line : lines) {
        std::string r;
        executeLine(line + "\n", r, echoInput, showResult, addToHistory, false, false);
        results.push_back(r);
    }
}

void EditingConsole::setPrompt(const std::string& prompt) { mPrompt = prompt + " "; }

void EditingConsole::updateAsciiKey(char key) {
    const auto k = static_cast<unsigned char>(key);
    switch (k) {
        case KeyEnter: {
            std::string result;
            executeLine(mInputLine + "\n", result, true, true, true, mEnterIgnoresEchoFlags, false);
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
        case KeyTab: autoCompletion(); break;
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
        case KeyNone: break;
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

void EditingConsole::update(char key, std::string& line, std::vector<std::string>& newLines) {
    auto k = static_cast<unsigned char>(key);
    if (mExtendedKeyPending) {
        if (k == 'H')
            k = KeyHistoryBack;
        else if (k == 'P')
            k = KeyHistoryForward;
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

void EditingConsole::getLines(int count, std::vector<std::string>& lines) const {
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

}  // namespace vosk::zarn::io
