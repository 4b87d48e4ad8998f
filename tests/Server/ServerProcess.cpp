#include "ServerProcess.h"

#include <netdb.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace korrin::test {

ServerProcess::ServerProcess() {
    char pattern[] = "/tmp/korrinsrv-test-XXXXXX";
    char* made = mkdtemp(pattern);
    mDir = made ? fs::path(made) : fs::temp_directory_path() / "korrinsrv-test";
    fs::copy(fs::path(KORRIN_SOURCE_DIR) / "sample", mDir, fs::copy_options::recursive);
    fs::remove_all(mDir / "mods" / "KORRIN" / "Logs");
}

ServerProcess::~ServerProcess() {
    std::error_code ec;
    fs::remove_all(mDir, ec);
}

RunResult ServerProcess::run(const std::string& args, const std::string& input) const {
    fs::path in = mDir / ".stdin", out = mDir / ".stdout", err = mDir / ".stderr";
    std::ofstream(in, std::ios::binary) << input;
    std::string program = std::string(KORRIN_BINARY_DIR) + "/src/Server/korrinsrv";
    std::string command = "cd '" + mDir.string() + "' && timeout -s KILL 120 '" + program + "' " + args + " <'" +
                          in.string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    int raw = std::system(command.c_str());
    RunResult r;
    if (raw != -1 && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

std::string readFile(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string lookUpHostName() {
    char name[4096] = {};
    if (gethostname(name, 4095) != 0) return std::string();
    struct hostent* entry = gethostbyname(name);
    return entry && entry->h_name ? std::string(entry->h_name) : std::string();
}

}  // namespace korrin::test
