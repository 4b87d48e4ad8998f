/*
 * Creates the main and remote consoles and holds the thin parts of OldConsole: storing variables
 * and constants, choosing the access level of a line, and the overloads that throw results away. A
 * line arrives in executeOneLine, which settles its access and passes it to handleCommand for
 * interpretation. The short overloads only add a scratch result and forward to the full versions.
 */
#include "engine/console/OldConsole.h"

#include <strings.h>

#include <cctype>
#include <iostream>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"

namespace vosk::zarn::io {

Console* mainConsole = new OldConsole();
Console* remoteConsole = new OldConsole();
// Must be defined after mainConsole, whose pointer it copies during start-up. The command path
// later points it at whichever console is executing a method.
Console* activeMethodConsole = mainConsole;

// The name needs the prefix "c_" in either letter case. The main console goes first, and if it
// refuses, the remote one is left untouched.
bool addConstantToAllConsoles(const std::string& name, const std::string& value) {
    if (strncasecmp(name.c_str(), "c_", 2) != 0) return false;
    if (!mainConsole->addConstant(name, value)) return false;
    return remoteConsole->addConstant(name, value);
}

OldConsole::OldConsole() : EditingConsole(MaxLineLength, false), ScriptInterpreter(true) {}
OldConsole::~OldConsole() = default;

// ---- Variables and constants --------------------------------------------------------------

bool OldConsole::addVariable(const std::string& name, const std::string& value) {
    // Writes to the current level only. An existing variable is overwritten, and the return value
    // tells whether the name was new, not whether the value was stored.
    auto [it, inserted] = mCurrentLevel->mVariables.try_emplace(name, value);
    if (!inserted) it->second = value;
    return inserted;
}

// The qualified name is required: a plain addConstant would call this override again without end.
bool OldConsole::addConstant(const std::string& name, const std::string& value) {
    return ScriptInterpreter::addConstant(name, value);
}

std::string OldConsole::listVariables(const std::string& prefix) { return listTable(true, prefix); }
std::string OldConsole::listConstants(const std::string& prefix) { return listTable(false, prefix); }

// ---- Settings -----------------------------------------------------------------------------

void OldConsole::setCurrentLine(std::string& line) { setInputLine(line); }

// ---- Line execution -----------------------------------------------------------------------

int OldConsole::executeOneLine(const std::string& line, std::string& result, bool fromScript) {
    // Lines from a script, or any line while bit 2 of mAccess is set, get total access. mAccess
    // starts at 2, so a typed line has it until setAccess clears that bit; after setAccess(1) it
    // runs as an end user.
    const AccessType access = (fromScript || (mAccess & 2) != 0) ? c_totalAccess : c_endUserAccess;
    return handleCommand(line, result, access);
}

// Reports the script context kept by runScript; the file name is empty while no script is running.
void OldConsole::scriptPosition(std::string& file, int& line, bool& toStandardOutput) const {
    file = mCurrentFile;
    line = mLineNumber;
    toStandardOutput = true;
}

// The line editor and its key handling are in OldConsoleEditing.cpp.

void OldConsole::executeLine(const std::string& text) {
    std::string result;
    executeLine(text, result, false, false, false, false, false);
}

void OldConsole::executeLines(const std::list<std::string>& lines) {
    std::list<std::string> results;
    executeLines(lines, results, false, false, false);
}

bool OldConsole::run(const std::string& fileName, const std::string& a1, const std::string& a2, const std::string& a3,
                     const std::string& a4, const std::string& a5, const std::string& a6, const std::string& a7,
                     const std::string& a8) {
    std::string result;
    // The extra result argument selects the full override, so this does not call itself.
    return run(fileName, a1, a2, a3, a4, a5, a6, a7, a8, result);
}

bool OldConsole::include(const std::string& fileName, const std::string& a1, const std::string& a2,
                         const std::string& a3, const std::string& a4, const std::string& a5, const std::string& a6,
                         const std::string& a7, const std::string& a8) {
    std::string result;
    return include(fileName, a1, a2, a3, a4, a5, a6, a7, a8, result);
}

}  // namespace vosk::zarn::io
