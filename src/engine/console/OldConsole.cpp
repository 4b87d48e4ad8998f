#include "engine/console/OldConsole.h"

#include <strings.h>

#include <cctype>
#include <iostream>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"

namespace vosk::zarn::io {

Console* mainConsole = new OldConsole();
Console* remoteConsole = new OldConsole();
Console* activeMethodConsole = mainConsole;

bool addConstantToAllConsoles(const std::string& name, const std::string& value) {
    if (strncasecmp(name.c_str(), "c_", 2) != 0) return false;
    if (!mainConsole->addConstant(name, value)) return false;
    return remoteConsole->addConstant(name, value);
}

OldConsole::OldConsole() : ScriptInterpreter(true) {}
OldConsole::~OldConsole() = default;

// ---- Variables and constants --------------------------------------------------------------

bool OldConsole::addVariable(const std::string& name, const std::string& value) {
    auto [it, inserted] = mCurrentLevel->mVariables.insert({name, value});
    if (!inserted) it->second = value;
    return inserted;
}

bool OldConsole::addConstant(const std::string& name, const std::string& value) {
    return ScriptInterpreter::addConstant(name, value);
}

std::string OldConsole::listVariables(const std::string& prefix) { return listTable(true, prefix); }
std::string OldConsole::listConstants(const std::string& prefix) { return listTable(false, prefix); }

// ---- Settings -----------------------------------------------------------------------------

void OldConsole::setMaxHistorySize(int size) {
    mMaxHistorySize = size;
    while (!mHistory.empty() && static_cast<long>(mHistory.size()) > (size < 0 ? 0 : size)) mHistory.pop_front();
}

void OldConsole::setMaxCommandHistorySize(int size) {
    mMaxCommandHistorySize = size;
    while (!mCommandHistory.empty() && static_cast<long>(mCommandHistory.size()) > (size < 0 ? 0 : size))
        mCommandHistory.pop_front();
}

void OldConsole::setCurrentLine(std::string& line) {
    mInputLine = line.substr(0, MaxInputLine);
    mInputLength = static_cast<int>(mInputLine.size());
}

bool OldConsole::bindKeyToConsoleScript(int key, const std::string& fileName) {
    if (key < 1 || key > 5) return false;
    mKeyMacroScripts[key - 1] = fileName;
    return true;
}

// The line editor and its key handling are in OldConsoleEditing.cpp.

// ---- Output -------------------------------------------------------------------------------

void OldConsole::storeHistoryLine(const std::string& line) {
    // A limit of 0 or below keeps nothing.
    if (mMaxHistorySize <= 0) return;
    while (static_cast<long>(mHistory.size()) >= mMaxHistorySize) mHistory.pop_front();
    mHistory.push_back(line);
    ++mNewLineCount;
}

void OldConsole::output(const std::string& text) {
    // A width below 1 is taken as 1 so that wrapping always makes progress.
    const size_t wrapAt = static_cast<size_t>(mMaxLineSize < 1 ? 1 : mMaxLineSize) + 1;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string current;
        for (size_t i = start; i < end; ++i) {
            current += text[i];
            if (current.size() >= wrapAt) {
                storeHistoryLine(current);
                current = " ";
            }
        }
        if (!current.empty()) storeHistoryLine(current);
        start = end + 1;
    }
}

// ---- Line execution -----------------------------------------------------------------------

void OldConsole::executeLine(const std::string& text, std::string& result, bool echoInput, bool showResult,
                             bool addToHistory, bool ignoreEchoFlags, bool fromScript) {
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) break;  // a last line without a line feed is not executed
        std::string line = text.substr(start, end - start);
        start = end + 1;

        if (echoInput) output(mPrompt + line);
        if (line.empty()) continue;
        if (addToHistory && mMaxCommandHistorySize > 0 &&
            (mCommandHistory.empty() || mCommandHistory.back() != line)) {
            while (static_cast<long>(mCommandHistory.size()) >= mMaxCommandHistorySize) mCommandHistory.pop_front();
            mCommandHistory.push_back(line);
        }
        AccessType access = (fromScript || (mAccess & 2) != 0) ? c_totalAccess : c_endUserAccess;
        std::string r;
        int status;
        if (line.size() > static_cast<size_t>(MaxLineLength)) {
            r = "Line is too long, the max no of characters is " + std::to_string(MaxLineLength) + "!";
            status = LSError;
        } else {
            status = handleCommand(line, r, access);
        }
        switch (status) {
        case LSExecuted:
            if (showResult) output(r);
            break;
        case LSError:
            if (!ignoreEchoFlags && mEchoErrors) {
                std::string t1 = "Error " + mCurrentFile + " (" + std::to_string(mLineNumber) + "): " + r;
                std::string t2 = "Error " + mCurrentFile + ": " + r;
                output(t1);
                output(t2);
                streamWarning() << t1;
                streamWarning() << t2;
            } else if (showResult) {
                output("Error: " + r);
            }
            break;
        case LSEcho:
            if ((!ignoreEchoFlags && mEcho) || showResult) output("Echo: " + r);
            break;
        default:
            break;
        }
        if (fromScript) ++mLineNumber;
        result += r;
    }
}

void OldConsole::executeLines(const std::list<std::string>& lines, std::list<std::string>& results, bool echoInput,
                              bool showResult, bool addToHistory) {
    for (const std::string& line : lines) {
        std::string r;
        executeLine(line + "\n", r, echoInput, showResult, addToHistory, false, false);
        results.push_back(r);
    }
}

void OldConsole::executeLine(const std::string& text) {
    std::string result;
    executeLine(text, result, false, false, false, false, false);
}

void OldConsole::executeLines(const std::list<std::string>& lines) {
    std::list<std::string> results;
    executeLines(lines, results, false, false, false);
}

bool OldConsole::run(const std::string& fileName, const std::string& a1, const std::string& a2,
                     const std::string& a3, const std::string& a4, const std::string& a5, const std::string& a6,
                     const std::string& a7, const std::string& a8) {
    std::string result;
    return run(fileName, a1, a2, a3, a4, a5, a6, a7, a8, result);
}

bool OldConsole::include(const std::string& fileName, const std::string& a1, const std::string& a2,
                         const std::string& a3, const std::string& a4, const std::string& a5, const std::string& a6,
                         const std::string& a7, const std::string& a8) {
    std::string result;
    return include(fileName, a1, a2, a3, a4, a5, a6, a7, a8, result);
}

}  // namespace vosk::zarn::io
