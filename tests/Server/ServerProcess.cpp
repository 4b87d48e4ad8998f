/*
 * Gives each test its own copy of the sample game on disk and runs the server program in it
 * through the shell. The constructor prepares the folder and rewrites the port setting, each run
 * passes input and output through files in that folder, and the destructor deletes it all.
 */
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace korrin::test {

ServerProcess::ServerProcess() {
    char pattern[] = "/tmp/korrinsrv-test-XXXXXX";
    char* made = mkdtemp(pattern);
    mDir = made ? fs::path(made) : fs::temp_directory_path() / "korrinsrv-test";
    fs::copy(fs::path(KORRIN_SOURCE_DIR) / "sample", mDir, fs::copy_options::recursive);
    fs::remove_all(mDir / "mods" / "KORRIN" / "Logs");
    // Servers of tests that run at the same time must not share the game port.
    fs::path settings = mDir / "mods" / "KORRIN" / "Settings" / "ServerSettings.con";
    std::string text = readFile(settings);
    std::regex portLine(R"(game\.setServerPort [0-9]*)");
    // Settings without a port line are left as they were copied.
    if (std::regex_search(text, portLine)) {
        text = std::regex_replace(text, portLine, "game.setServerPort " + std::to_string(freeUdpPort()));
        std::ofstream(settings, std::ios::binary | std::ios::trunc) << text;
    }
}

ServerProcess::~ServerProcess() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(mDir, ec);
}

RunResult ServerProcess::run(const std::string& args, const std::string& input) const {
    // These names are the same for each run, so runs on one object must not overlap.
    fs::path in = mDir / ".stdin", out = mDir / ".stdout", err = mDir / ".stderr";
    std::ofstream(in, std::ios::binary) << input;
    std::string program = std::string(KORRIN_BINARY_DIR) + "/src/Server/korrinsrv";
    std::string command = "cd '" + mDir.string() + "' && timeout -s KILL 120 '" + program + "' " + args + " <'" +
                          in.string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    int raw = std::system(command.c_str());
    RunResult r;
    // The shell's wait status has to be decoded: an exit with 3 arrives encoded and becomes 3
    // here.
    if (raw != -1 && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

int freeUdpPort() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    // The zeroed address leaves port 0, which lets the system pick a free port; getsockname then
    // reads which one. Failure yields 0.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // Closing releases the port so that the server can bind it.
    close(fd);
    return port;
}

// A file that cannot be opened reads as empty.
std::string readFile(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string lookUpHostName() {
    char name[4096] = {};
    // The limit of 4095 keeps the last zero byte as terminator.
    if (gethostname(name, 4095) != 0) return std::string();
    struct hostent* entry = gethostbyname(name);
    return entry && entry->h_name ? std::string(entry->h_name) : std::string();
}

}  // namespace korrin::test
