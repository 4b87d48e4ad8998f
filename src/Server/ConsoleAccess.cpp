/*
 * Console entry points that do no work: those returning bool give false, executeConsoleLine
 * empties its output, and the rest leave everything as it was.
 */
#include "Server/ConsoleAccess.h"

namespace vosk::qv {

bool runScript(const std::string&) { return false; }
void executeConsoleLine(const std::string&, std::string& output) { output.clear(); }
void consoleOutput(const std::string&) {}
void setConsoleUseRelativePaths(bool) {}
void setConsoleExitCallback(void (*)()) {}
bool startRemoteConsoleServer(int, const std::string&, const std::string&) { return false; }
void stopRemoteConsoleServer() {}
void runRemoteConsoleServer() {}

}  // namespace vosk::qv
