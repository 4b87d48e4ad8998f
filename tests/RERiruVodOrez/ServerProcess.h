#pragma once
// Runs the real server program in a temporary copy of the sample game, in the foreground or in the
// background, and offers what the server tests share: temporary working folders, free ports, files.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/SampleCopy.h"
#include "support/ServerConsole.h"

namespace vosk::zarn::io {
class IFileManager;
}

namespace korrin::test {

using korrin_test::kAseQueryOffset;
using korrin_test::settingsFile;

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

    // Makes the server serve on the loopback address; its game port, or -1 when the settings name none.
    int serveOnLoopback() const;

    // Starts the program in the game folder with the arguments (a shell word list) and the given
    // standard input, and waits for it to end (killed after a generous time-out). `program` is the
    // program's file when not the built one.
    RunResult run(const std::string& args, const std::string& input, const std::string& program = "") const;

private:
    std::filesystem::path mDir;
};

// The program running in the background in the game folder, standard input on a pipe, output in the
// files .stdout and .stderr there. Killed on destruction when it has not ended.
class BackgroundServer final : public korrin_test::ServerConsole {
public:
    // `program` is the program's file when not the built one.
    explicit BackgroundServer(const std::filesystem::path& dir, const std::string& program = "");
    ~BackgroundServer();
    BackgroundServer(const BackgroundServer&) = delete;
    BackgroundServer& operator=(const BackgroundServer&) = delete;

    pid_t pid() const { return mPid; }
    void send(const std::string& line) override;
    // What it has written to standard output so far (read on from where the last look ended).
    const std::string& out() const override;
    std::string err() const;
    // Waits until standard output holds the text `count` times; false when the program ends
    // without it or after the time-out.
    bool waitForOutput(const std::string& text, int count = 1, int seconds = 60) override;
    bool exited();
    // The exit status, or -1 when it did not end in time or did not exit normally.
    int waitForExit(int seconds = 60);

private:
    std::filesystem::path mDir;
    pid_t mPid = -1;
    int mInput = -1;
    bool mDone = false;
    int mStatus = -1;
    mutable std::string mOut;
};

// Lines typed one after another on the standard input of a server, each answered
// before the next is sent: its answer is what the console printed between two echoed markers,
// without the line breaks around it.
class Typist {
public:
    explicit Typist(korrin_test::ServerConsole& server) : mServer(server) {}
    std::string operator()(const std::string& line);
    // The answers of the lines, in order, asked in as few requests as the console reads at once
    // (lines that arrive together run in one frame). The console joins the answers of lines run
    // together without a break, so each is fenced by an echoed separator. Short when a request
    // went unanswered.
    std::vector<std::string> answers(const std::vector<std::string>& lines);
    // The lines the program printed itself, not on a channel, while the last line ran (the answers
    // of a batch of typed lines come after them), joined by line breaks.
    const std::string& printed() const { return mPrinted; }

private:
    korrin_test::ServerConsole& mServer;
    int mMarker = 0;
    std::string mPrinted;
};

// A fresh temporary folder made the working directory, with a file manager over the real files in
// place of the current one; leave() (or the end of its life) puts everything back and removes the folder.
class WorkingFolder {
public:
    WorkingFolder() = default;
    ~WorkingFolder() { leave(); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    // The pattern ends in XXXXXX. False when no folder could be made.
    bool enter(const char* pattern);
    void leave();
    const std::filesystem::path& dir() const { return mDir; }

private:
    std::filesystem::path mDir, mOldDir;
    vosk::zarn::io::IFileManager* mSaved = nullptr;
    bool mEntered = false;
};

// The wire-format remote console client (tools/testtools/rcon_client.py) on the loopback port:
// logs in, sends each request (a JSON list of strings; none when empty) and returns its JSON line.
// `options` are further words for it, such as "--source 127.0.0.2".
std::string rconClient(int port, const std::string& user, const std::string& password, const std::string& request,
                       const std::string& options = "");

std::string readFile(const std::filesystem::path& path);
// The built program's file.
std::string builtProgram();
// Appends to a game folder's settings: the game starts a second after the level is loaded, each
// round a second after the last, and a player who asks to spawn enters at the next spawn wave, one a
// second after the last one closed, and a second after his death at the earliest (the sample waits
// 20 s for both starts, has a wave every 20 s and makes the dead wait 3 s). A wave stays open for
// the game's spawnWaveTime (5 s in the sample; see startOnceJoined). `more` is appended after them.
void quickRounds(const std::filesystem::path& gameDir, const std::string& more = "");
// Takes every spawn point out of a level's object script: each "Object.create SpawnPoint..." line
// and the lines that set that object up, up to the next "Object.create". Its groups then have no
// points, so no team holds a group.
void removeSpawnPoints(const std::filesystem::path& objectScript);
// Takes the "game.levelCheck" line out of a level's Init.con: the level then sets no level check.
void removeLevelCheck(const std::filesystem::path& levelInit);
bool contains(const std::string& text, const std::string& part);
// A UDP port for a server under test (see TestPorts.h).
int freeUdpPort();
// A TCP port for a server under test (see TestPorts.h).
int freeTcpPort();
// A socket of the type bound to a free port on the loopback address (stored in `port`); -1 on failure.
int bindLoopback(int type, int& port);
// The host name as the server finds it, or empty when the lookup fails.
std::string lookUpHostName();
// As quickRounds, but the game waits in its pre-game (ten minutes) until startOnceJoined starts it:
// a test whose client must join before the round starts (a player who comes into a game that has
// started restarts its map) and then wants the spawn waves of quickRounds.
void quickRoundsOnCue(const std::filesystem::path& gameDir, const std::string& more = "");
// Waits until the server has written "conn:<id>" followed by `what` (" connection ready", say)
// `count` times, for connections of any id, and gives the id of the count-th; -1 when it did not
// come in time. A client whose connect the server answered too late for it tries again, and the
// server gives the new attempt the next id: a test reads the id rather than assume it.
int waitForConnection(korrin_test::ServerConsole& server, const std::string& what, int count = 1);
// Once the first client's player is connected, ends the pre-game of a server whose copy was
// prepared by quickRoundsOnCue, its spawn waves open for two seconds each (five in the sample: a
// player killed as a wave opens would wait six); false when the player does not connect.
bool startOnceJoined(korrin_test::ServerConsole& server);
// Makes a spawn wave of the running server last a second (the game's own wave lasts 5 s, and a
// player who joins a running round waits a whole wave and the time between two waves before he
// may spawn). With quickRounds a player who joins then spawns within two seconds. It is sent on
// the console: the settings script runs before there is a game server to take it.
void quickWaves(korrin_test::ServerConsole& server);

}  // namespace korrin::test
