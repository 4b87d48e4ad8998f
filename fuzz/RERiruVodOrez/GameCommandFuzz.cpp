// The game layer's command lines as a remote user sends them. An input is a few lines; a line whose
// first byte has its top bit set names a game-layer binding, in registration order, by that byte's
// low seven bits and the next byte, and the rest of the line is its argument text; any other line
// is taken as written when it names a game-layer command. Each line runs on a console of its own
// inside a remote request scope, against the start-up object with its menu, a game server
// listening on the loopback address, a player manager with a human (the active player) and a bot,
// and the control map manager, all made once a process in a copy of the sample game in a
// temporary folder, which is the working directory during an input. After each input nothing outside that game folder was made or changed.
//
// Left out: `Game.restartZoviduzod` (it replaces the process), `Admin.enableRemoteConsole` and
// `Game.startServer` (they bind ports of the machine, which other programs may hold), and every
// address of the ban-list commands that is not written as numbers and dots (a host name is looked
// up, which blocks). The game is not stepped: a round's end restarts the process.
#include <arpa/inet.h>
#include <fcntl.h>
#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/ControlMap.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/IoNetwork/ISocket.h"
#include "Engine/IoNetworkProtocolNew/ProtocolModule.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/PlayerManager.h"
#include "RERiruVodOrez/Program/GameBindings.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "REZudizUruruz/GameServer.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/OldConsole.h"
#include "../ScriptLines.h"

namespace fs = std::filesystem;
namespace io = vosk::zarn::io;
namespace world = vosk::zarn::world;

namespace {

// Lines an input runs: a few lines reach a command's state and its neighbours'; more repeat that.
constexpr int kMaxLines = 8;
// A line's length; the longest argument words of the seeds are a few hundred characters.
constexpr size_t kMaxLineLength = 512;

bool sameNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// An address written as numbers and dots, with an optional port: read without a look-up.
bool numericAddress(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789.:") != std::string::npos) return false;
    const std::string host = text.substr(0, text.find(':'));
    in_addr a{};
    return !host.empty() && inet_aton(host.c_str(), &a) != 0;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Whether the line may run here: it names a game-layer command, not one of those left out, and a
// ban-list command only with a numeric address.
bool mayRun(const std::string& line) {
    const std::string text = trimmed(line);
    const size_t dot = text.find('.');
    const size_t end = text.find_first_of(" \t");
    if (dot == std::string::npos || dot > end) return false;
    const std::string object = text.substr(0, dot);
    const std::string method = text.substr(dot + 1, end == std::string::npos ? std::string::npos : end - dot - 1);
    const std::string rest = end == std::string::npos ? std::string() : trimmed(text.substr(end));
    bool named = false;
    for (vosk::zarn::ConsoleObject* c : vosk::qv::gameLayerCommands()) {
        if (!sameNoCase(object, c->getObjectName())) continue;
        const char* name = c->getFunctionName();
        // A variable-style command is also reached with "get" or "set" before its name.
        if (sameNoCase(method, name) ||
            (c->getType() == 1 && method.size() > 3 &&
             (strncasecmp(method.c_str(), "get", 3) == 0 || strncasecmp(method.c_str(), "set", 3) == 0) &&
             sameNoCase(method.substr(3), name))) {
            named = true;
            break;
        }
    }
    if (!named) return false;
    for (const char* left : {"restartZoviduzod", "enableRemoteConsole", "startServer"})
        if (sameNoCase(method, left)) return false;
    if (sameNoCase(method, "addAddressToBanList") || sameNoCase(method, "removeAddressFromBanList"))
        return numericAddress(rest);
    return true;
}

// What lies beside the game folder: the folder's parent holds only it and a file that must stay.
struct Surroundings {
    fs::path outer, game, keep;
    static constexpr const char* kKept = "outside the game folder\n";
    bool unchanged() const {
        std::error_code ec;
        size_t entries = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(outer, ec)) {
            (void)e;
            ++entries;
        }
        if (ec || entries != 2) return false;
        std::ifstream in(keep);
        std::stringstream text;
        text << in.rdbuf();
        return text.str() == kKept && fs::is_directory(game);
    }
};

// The game folder is the working directory while the server's objects run; libFuzzer reads its
// inputs between them, by paths relative to the directory it was started in.
struct InGameFolder {
    fs::path before = fs::current_path();
    explicit InGameFolder(const fs::path& game) {
        std::error_code ec;
        fs::current_path(game, ec);
        if (ec) __builtin_trap();
    }
    ~InGameFolder() { fs::current_path(before); }
};

struct World {
    Surroundings around;
    vosk::qv::Setup* setup = nullptr;
    vosk::qv::GameServer* server = nullptr;
    world::PlayerManager* players = nullptr;
    world::IPlayer* human = nullptr;
    io::OldConsole* console = nullptr;
    std::vector<vosk::zarn::ConsoleObject*> bindings;
    std::ostringstream channels;

    World() {
        vosk::zarn::setChannelStream(&channels);
        makeFolders();
        InGameFolder in(around.game);
        // The menu prints its refusals on standard output; libFuzzer reports on standard error.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
        if (vosk::zarn::classManager == nullptr) vosk::zarn::classManager = new vosk::zarn::ClassManager();
        auto* protocol = new io::ProtocolModule();
        vosk::zarn::classManager->registerServer(protocol);
        protocol->release();
        if (io::socketManager == nullptr) io::setSocketManager();
        auto* base = static_cast<io::IFileSystem*>(io::UnixFileSystem::create(io::IID_IFileSystem, nullptr));
        auto* files = new io::FileManager();
        files->setBaseSystem(base);
        io::fileManager = files;

        vosk::qv::registerGameLayerCommands();
        for (vosk::zarn::ConsoleObject* c : vosk::qv::gameLayerCommands()) bindings.push_back(c);
        setup = new vosk::qv::Setup();
        setup->mMenu = std::make_unique<vosk::qv::QvMenu>();
        io::controlMapManager =
            static_cast<io::IControlMapManager*>(io::ControlMapManager::create(io::IID_IControlMapManager, nullptr));

        players = new world::PlayerManager();
        world::playerManager = players;
        human = addPlayer("Ann", 0, false);
        addPlayer("Bot", 1, true);

        server = new vosk::qv::GameServer();
        vosk::qv::game = server;
        if (!server->init() || !server->startServer("127.0.0.1", 0, "", 0)) __builtin_trap();
        console = new io::OldConsole();
        channels.str(std::string());
    }

    world::IPlayer* addPlayer(const char* name, int id, bool bot) {
        auto* p = static_cast<vosk::qv::QVPlayer*>(
            static_cast<world::IPlayer*>(vosk::qv::QVPlayer::create(world::IID_IPlayer, nullptr)));
        p->setName(name);
        p->setId(id);
        p->setTeam(1 + id % 2);
        if (bot)
            p->setFlags(world::PFIsAi);
        else
            p->setIsRemote(true);
        players->addPlayer(p);
        return p;
    }

    // A copy of the sample game in a fresh temporary folder, with a file that must stay as it is
    // beside it.
    void makeFolders() {
        char outer[] = "/tmp/korrin-game-command-fuzz-XXXXXX";
        if (mkdtemp(outer) == nullptr) __builtin_trap();
        around.outer = outer;
        around.game = around.outer / "game";
        around.keep = around.outer / "keep.txt";
        static fs::path removeAtExit;
        removeAtExit = around.outer;
        atexit([] {
            std::error_code ec;
            fs::remove_all(removeAtExit, ec);
        });
        std::error_code ec;
        fs::copy(fs::path(KORRIN_SAMPLE_GAME), around.game, fs::copy_options::recursive, ec);
        if (ec) __builtin_trap();
        std::ofstream(around.keep) << Surroundings::kKept;
    }

    // The line the input's line stands for, or empty when it is not to run.
    std::string lineOf(const std::string& raw) const {
        std::string line;
        if (!raw.empty() && (static_cast<unsigned char>(raw[0]) & 0x80) != 0) {
            const size_t high = static_cast<unsigned char>(raw[0]) & 0x7f;
            const size_t low = raw.size() > 1 ? static_cast<unsigned char>(raw[1]) : 0;
            const vosk::zarn::ConsoleObject* c = bindings[((high << 8) | low) % bindings.size()];
            line = std::string(c->getObjectName()) + "." + c->getFunctionName();
            if (raw.size() > 2) line += " " + raw.substr(2);
        } else {
            line = raw;
        }
        return mayRun(line) ? line : std::string();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    InGameFolder in(world.around.game);
    size = korrin_fuzz::lengthOfLines(data, size, kMaxLines);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(text);
    for (std::string raw; std::getline(lines, raw);) {
        if (raw.size() > kMaxLineLength) raw.resize(kMaxLineLength);
        const std::string line = world.lineOf(raw);
        if (line.empty()) continue;
        std::list<std::string> request{line};
        std::list<std::string> reply;
        {
            io::RemoteRequestScope remote;
            world.console->executeLines(request, reply, false, false, false);
        }
        // The active player stays the human while it is there.
        if (world.players->getActivePlayer() == nullptr) world.players->setActivePlayer(world.human);
    }
    if (world.players->getActivePlayer() == nullptr) world.players->setActivePlayer(world.human);
    vosk::zarn::Debug::flushPending();
    world.channels.str(std::string());
    if (!world.around.unchanged()) __builtin_trap();
    return 0;
}
