#pragma once
// Runs a shell command for a test and collects what it writes to standard output.
#include <cstdio>
#include <string>

namespace korrin_test {

// What is left to read of a pipe opened by popen, then closed. `status`, when given, receives what
// pclose returns.
inline std::string readAndClose(FILE* pipe, int* status = nullptr) {
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int closed = pclose(pipe);
    if (status) *status = closed;
    return out;
}

// The command's standard output. `status`, when given, receives what pclose returns, or -1 when
// the command could not be started.
inline std::string commandOutput(const std::string& command, int* status = nullptr) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (status) *status = -1;
        return std::string();
    }
    return readAndClose(pipe, status);
}

}  // namespace korrin_test
