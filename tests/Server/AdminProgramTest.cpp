// The real program: the remote console switched on from standard input and logged into with a
// client written from the wire format, the admin settings written back privately; the server
// restarting itself into the next level under the same process id.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ServerProcess.h"

namespace fs = std::filesystem;
using korrin::test::readFile;
using korrin::test::ServerProcess;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int freeTcpPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// The program in the game folder, standard input on a pipe, output in files.
class Server {
public:
    explicit Server(const fs::path& dir) : mDir(dir) {
        signal(SIGPIPE, SIG_IGN);
        // No output of an earlier run may be read as this one's.
        std::error_code ec;
        fs::remove(dir / ".stdout", ec);
        fs::remove(dir / ".stderr", ec);
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string program = std::string(KORRIN_BINARY_DIR) + "/src/Server/korrinsrv";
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
    ~Server() {
        if (mPid > 0 && !mDone) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mInput >= 0) close(mInput);
    }
    pid_t pid() const { return mPid; }
    void send(const std::string& line) { (void)!write(mInput, line.data(), line.size()); }
    std::string out() const { return readFile(mDir / ".stdout"); }
    std::string err() const { return readFile(mDir / ".stderr"); }
    // Waits until standard output holds the text `count` times; false after the time-out.
    bool waitForOutput(const std::string& text, int count = 1, int seconds = 60) {
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
             std::chrono::steady_clock::now() < end;) {
            std::string o = out();
            int found = 0;
            for (size_t at = o.find(text); at != std::string::npos; at = o.find(text, at + 1)) ++found;
            if (found >= count) return true;
            if (exited()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool exited() {
        if (mDone) return true;
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            mDone = true;
            mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return mDone;
    }
    // The exit status, or -1 when it did not end in time or did not exit normally.
    int waitForExit(int seconds = 60) {
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
             std::chrono::steady_clock::now() < end;) {
            if (exited()) return mStatus;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    fs::path mDir;
    pid_t mPid = -1;
    int mInput = -1;
    bool mDone = false;
    int mStatus = -1;
};

// Runs the wire-format client (login, then the request when one is given) and returns its JSON line.
std::string rconClient(int port, const std::string& user, const std::string& password, const std::string& request) {
    std::string command = "/usr/bin/python3 '" + std::string(KORRIN_SOURCE_DIR) + "/tools/testtools/rcon_client.py' " +
                          std::to_string(port) + " " + user + " " + password +
                          (request.empty() ? std::string() : " --request '" + request + "'");
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

std::string logs(const fs::path& dir) {
    std::string all;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir / "mods/KORRIN/Logs", ec)) all += readFile(entry.path());
    return all;
}

}  // namespace

TEST(AdminProgram, RemoteConsoleFromStandardInputAndItsPrivateSettings) {
    ServerProcess game;
    const fs::path script = game.dir() / "mods/KORRIN/Settings/AdminSettings.con";
    const int port = freeTcpPort();
    const std::string password = "Pw7xQz";
    {
        Server server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:")) << server.out() << server.err();
        server.send("admin.enableRemoteConsole boss " + password + " " + std::to_string(port) + "\n");
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();

        std::string reply = rconClient(port, "boss", password, R"(["ConsoleMessage", "admin.getRemoteConsoleEnabled"])");
        EXPECT_TRUE(contains(reply, "\"login\": 1")) << reply;
        EXPECT_TRUE(contains(reply, "\"batches\": [[\"1\"]]")) << reply;
        EXPECT_TRUE(contains(rconClient(port, "boss", "wrong", ""), "\"login\": 0"));

        server.send("quit\n");
        EXPECT_NE(server.waitForExit(), -1);
        struct stat st {};
        ASSERT_EQ(stat(script.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(readFile(script), "admin.enableRemoteConsole boss " + password + " " + std::to_string(port) + "\n");
        EXPECT_FALSE(contains(server.out(), password));
        EXPECT_FALSE(contains(server.err(), password));
        EXPECT_FALSE(contains(logs(game.dir()), password));
    }
    {
        // The next start reads the script when it hosts: the console is on again; switched off,
        // the next save leaves the file empty.
        Server server(game.dir());
        ASSERT_TRUE(server.waitForOutput("\nSTREAM_WARNING: initServices")) << server.out();
        EXPECT_TRUE(contains(rconClient(port, "boss", password, ""), "\"login\": 1")) << server.out();
        server.send("admin.disableRemoteConsole\n");
        server.send("quit\n");
        EXPECT_NE(server.waitForExit(), -1);
        EXPECT_EQ(readFile(script), "");
        EXPECT_FALSE(contains(server.out(), password));
    }
}

TEST(AdminProgram, RestartExecutesTheProgramAgainIntoTheNextLevel) {
    ServerProcess game;
    Server server(game.dir());
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/")) << server.out() << server.err();
    server.send("game.restartZoviduzod\n");
    ASSERT_TRUE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Outpost/")) << server.out() << server.err();
    EXPECT_FALSE(server.exited());  // the same process id runs on

    using namespace std::string_literals;
    const std::string expected = "./korrinsrv\0+game\0KORRIN\0+restart 1\0+dedicated 1\0+config\0ServerSettings.con\0"s;
    EXPECT_EQ(readFile("/proc/" + std::to_string(server.pid()) + "/cmdline"), expected);
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_DEBUG: *** restartKorrin "));
    EXPECT_TRUE(contains(server.out(), "\nSTREAM_WARNING: modId.empty()"));
    // Only standard input, output and error were handed on.
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(server.pid()) + "/fd", ec)) {
        std::string target = fs::read_symlink(fd.path(), ec).string();
        EXPECT_FALSE(contains(target, "Logs/") && contains(target, "(deleted)")) << target;
    }

    // With exit at restart the run ends instead, with status 0.
    server.send("game.exitAtRestart 1\n");
    server.send("game.restartZoviduzod\n");
    EXPECT_EQ(server.waitForExit(), 0) << server.out();
    EXPECT_FALSE(server.waitForOutput("\nSTREAM_LOG: Level:korrin/levels/Tiny/", 2, 0));
}
