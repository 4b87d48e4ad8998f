#pragma once
// Runs the real server program in a temporary copy of the sample game.
#include <filesystem>
#include <string>

namespace korrin::test {

struct RunResult {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

class ServerProcess {
public:
    // Copies the sample game into a fresh temporary folder, with a game port of its own.
    ServerProcess();
    ~ServerProcess();
    const std::filesystem::path& dir() const { return mDir; }

    // Starts the program in the game folder with the arguments (a shell word list) and the given
    // standard input, and waits for it to end (killed after a generous time-out).
    RunResult run(const std::string& args, const std::string& input) const;

private:
    std::filesystem::path mDir;
};

std::string readFile(const std::filesystem::path& path);
// A UDP port on the loopback address that is free right now.
int freeUdpPort();
// The host name as the server finds it, or empty when the lookup fails.
std::string lookUpHostName();

}  // namespace korrin::test
