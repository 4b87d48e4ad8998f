#include "ServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/CommandOutput.h"
#include "support/SampleCopy.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "support/TestPaths.h"
#include "support/TestPorts.h"
#include "support/TextPattern.h"

namespace fs = std::filesystem;

namespace korrin::test {

ServerProcess::ServerProcess() {
    char pattern[] = "/tmp/korrinsrv-test-XXXXXX";
    char* made = mkdtemp(pattern);
    mDir = made ? fs::path(made) : fs::temp_directory_path() / "korrinsrv-test";
    korrin_test::copySample(fs::path(korrin_test::sourceDir()) / "sample", mDir);
}

void quickRounds(const fs::path& gameDir, const std::string& more) {
    std::ofstream(settingsFile(gameDir), std::ios::binary | std::ios::app)
        << "\ngame.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\ngame.serverSpawnTime 1\n"
           "game.serverSpawnDelay 1\n"
        << more;
}

int ServerProcess::serveOnLoopback() const {
    const fs::path settings = settingsFile(mDir);
    const std::string text = readFile(settings);
    const std::string key = "game.setServerPort ";
    const size_t at = text.find(key);
    if (at == std::string::npos) return -1;
    std::ofstream(settings, std::ios::app) << "\ngame.setServerIP 127.0.0.1\n";
    return std::atoi(text.c_str() + at + key.size());
}

ServerProcess::~ServerProcess() {
    std::error_code ec;
    fs::remove_all(mDir, ec);
}

std::string builtProgram() { return korrin_test::binaryDir() + "/src/Server/korrinsrv"; }

RunResult ServerProcess::run(const std::string& args, const std::string& input, const std::string& file) const {
    fs::path in = mDir / ".stdin", out = mDir / ".stdout", err = mDir / ".stderr";
    std::ofstream(in, std::ios::binary) << input;
    const std::string program = file.empty() ? builtProgram() : file;
    std::string command = "cd '" + mDir.string() + "' && timeout -s KILL 120 '" + program + "' " + args + " <'" +
                          in.string() + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    int raw = std::system(command.c_str());
    RunResult r;
    if (raw != -1 && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
}

BackgroundServer::BackgroundServer(const fs::path& dir, const std::string& file) : mDir(dir) {
    signal(SIGPIPE, SIG_IGN);
    // No output of an earlier run may be read as this one's.
    std::error_code ec;
    fs::remove(dir / ".stdout", ec);
    fs::remove(dir / ".stderr", ec);
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string program = file.empty() ? builtProgram() : file;
    mPid = fork();
    if (mPid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        dup2(fds[0], 0);
        int out = open((dir / ".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open((dir / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        close(fds[0]);
        close(fds[1]);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[0]);
    mInput = fds[1];
}

BackgroundServer::~BackgroundServer() {
    if (mPid > 0 && !mDone) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
    if (mInput >= 0) close(mInput);
}

void BackgroundServer::send(const std::string& line) { (void)!write(mInput, line.data(), line.size()); }

const std::string& BackgroundServer::out() const {
    std::ifstream in(mDir / ".stdout", std::ios::binary | std::ios::ate);
    if (!in) return mOut;
    const auto size = static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0));
    if (size < mOut.size()) mOut.clear();  // a file written afresh
    if (size > mOut.size()) {
        const size_t had = mOut.size();
        in.seekg(static_cast<std::streamoff>(had));
        mOut.resize(size);
        in.read(mOut.data() + had, static_cast<std::streamsize>(size - had));
        mOut.resize(had + static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    }
    return mOut;
}

std::string BackgroundServer::err() const { return readFile(mDir / ".stderr"); }

bool BackgroundServer::waitForOutput(const std::string& text, int count, int seconds) {
    int found = 0;
    size_t from = 0;  // every place before it has been looked at
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);;) {
        // Whether it had ended is asked before the output is read, so nothing it wrote last is missed.
        bool ended = exited();
        const std::string& o = out();
        if (o.size() < from) found = 0, from = 0;
        for (size_t at = o.find(text, from); at != std::string::npos; at = o.find(text, at + 1)) {
            ++found;
            from = at + 1;
        }
        if (o.size() >= text.size()) from = std::max(from, o.size() - text.size() + 1);
        if (found >= count) return true;
        if (ended || std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string Typist::operator()(const std::string& line) {
    const std::string n = std::to_string(++mMarker);
    const std::string before = "<<typed" + n + "<<", after = ">>typed" + n + ">>";
    const size_t sent = mServer.out().size();
    mServer.send("echo " + before + "\n" + line + "\necho " + after + "\n");
    mPrinted.clear();
    if (!mServer.waitForOutput(after, 1, 60)) return "<no answer to " + line + ">";
    const std::string out = mServer.out();
    std::istringstream own(out.substr(sent, out.rfind(before) - sent));
    for (std::string printed; std::getline(own, printed);)
        if (!printed.empty() && printed.rfind("STREAM_", 0) != 0 && printed.rfind("FORMAT_", 0) != 0)
            mPrinted += (mPrinted.empty() ? "" : "\n") + printed;
    const size_t from = out.rfind(before) + before.size();
    std::string answer = out.substr(from, out.rfind(after) - from);
    while (!answer.empty() && answer.front() == '\n') answer.erase(0, 1);
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

std::vector<std::string> Typist::answers(const std::vector<std::string>& lines) {
    // The console takes at most 511 bytes of standard input at a time and tosses a longer request:
    // a request with its markers stays well below.
    constexpr size_t kRequestBytes = 400;
    const std::string separator = "|~|";
    std::vector<std::string> out;
    for (size_t first = 0; first < lines.size();) {
        std::string request = lines[first];
        size_t end = first + 1;
        while (end < lines.size() && request.size() + lines[end].size() + separator.size() + 7 < kRequestBytes)
            request += "\necho " + separator + "\n" + lines[end++];
        const std::string answer = (*this)(request);
        if (answer.rfind("<no answer to ", 0) == 0) return out;
        // A request read in two parts is printed in two, with the channels' lines between them.
        for (size_t from = 0;;) {
            const size_t to = answer.find(separator, from);
            std::istringstream piece(answer.substr(from, to == std::string::npos ? std::string::npos : to - from));
            std::string text;
            for (std::string line; std::getline(piece, line);)
                if (!line.empty() && line.rfind("STREAM_", 0) != 0 && line.rfind("FORMAT_", 0) != 0)
                    text += (text.empty() ? "" : "\n") + line;
            out.push_back(text);
            if (to == std::string::npos) break;
            from = to + separator.size();
        }
        first = end;
    }
    return out;
}

bool BackgroundServer::exited() {
    if (mDone) return true;
    int status = 0;
    if (mPid > 0 && waitpid(mPid, &status, WNOHANG) == mPid) {
        mDone = true;
        mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return mDone;
}

int BackgroundServer::waitForExit(int seconds) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
         std::chrono::steady_clock::now() < end;) {
        if (exited()) return mStatus;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

bool WorkingFolder::enter(const char* pattern) {
    std::string name = pattern;
    if (!mkdtemp(name.data())) return false;
    mDir = name;
    mOldDir = fs::current_path();
    fs::current_path(mDir);
    mSaved = vosk::zarn::io::fileManager;
    namespace io = vosk::zarn::io;
    io::fileManager = static_cast<io::IFileManager*>(io::FileManager::create(io::IID_IFileManager, nullptr));
    auto* unix = static_cast<io::IFileSystem*>(io::UnixFileSystem::create(io::IID_IFileSystem, nullptr));
    io::fileManager->setBaseSystem(unix);
    unix->release();
    mEntered = true;
    return true;
}

void WorkingFolder::leave() {
    if (!mEntered) return;
    mEntered = false;
    namespace io = vosk::zarn::io;
    if (io::fileManager) io::fileManager->release();
    io::fileManager = mSaved;
    fs::current_path(mOldDir);
    fs::remove_all(mDir);
}

int bindLoopback(int type, int& port) {
    port = 0;
    int fd = socket(AF_INET, type, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

int freeUdpPort() { return korrin_test::reservedPort(); }

int freeTcpPort() { return korrin_test::reservedPort(); }

std::string rconClient(int port, const std::string& user, const std::string& password, const std::string& request,
                       const std::string& options) {
    std::string command = "/usr/bin/python3 '" + korrin_test::sourceDir() + "/tools/testtools/rcon_client.py' " +
                          std::to_string(port) + " " + user + " " + password + " " + options +
                          (request.empty() ? std::string() : " --request '" + request + "'");
    return korrin_test::commandOutput(command);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void removeSpawnPoints(const fs::path& objectScript) {
    std::istringstream in(readFile(objectScript));
    std::ostringstream out;
    bool skipping = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Object.create", 0) == 0) skipping = line.rfind("Object.create SpawnPoint", 0) == 0;
        if (!skipping) out << line << '\n';
    }
    std::ofstream(objectScript, std::ios::binary | std::ios::trunc) << out.str();
}

void removeLevelCheck(const fs::path& levelInit) {
    std::istringstream in(readFile(levelInit));
    std::ostringstream out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("game.levelCheck", 0) != 0) out << line << '\n';
    std::ofstream(levelInit, std::ios::binary | std::ios::trunc) << out.str();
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

void quickRoundsOnCue(const fs::path& gameDir, const std::string& more) {
    quickRounds(gameDir, "game.serverGameStartDelay 600\ngame.serverGameRoundStartDelay 600\n" + more);
}

int waitForConnection(korrin_test::ServerConsole& server, const std::string& what, int count) {
    if (count < 1 || !server.waitForOutput(what, count)) return -1;
    std::string pattern = "conn:([0-9]+)";
    for (const char c : what) {
        if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) pattern += '\\';
        pattern += c;
    }
    const auto found = korrin_test::allMatches(server.out(), pattern);
    return static_cast<int>(found.size()) >= count ? std::stoi(found[static_cast<size_t>(count - 1)][1]) : -1;
}

bool startOnceJoined(korrin_test::ServerConsole& server) {
    if (waitForConnection(server, " player is connected") < 0) return false;
    server.send("game.spawnWaveTime 2\ngame.delayBeforeStartingGame 0\n");
    return true;
}

void quickWaves(korrin_test::ServerConsole& server) { server.send("game.spawnWaveTime 1\n"); }

}  // namespace korrin::test
