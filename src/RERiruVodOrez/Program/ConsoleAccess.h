#pragma once
// The start-up's use of the main and remote consoles.
#include <string>

namespace vosk::qv {

// Runs a script file through the main console with eight empty script arguments.
bool runScript(const std::string& path);
// Executes one line on the main console; its output goes to output.
void executeConsoleLine(const std::string& line, std::string& output);
// Adds text to the main console's output history.
void consoleOutput(const std::string& text);
void setConsoleUseRelativePaths(bool on);
void setConsoleExitCallback(void (*callback)());

}  // namespace vosk::qv
