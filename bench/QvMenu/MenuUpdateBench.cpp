// The menu controller's frame while it hosts a LAN game (the lobby's host front end with the
// recording stand-in reporting services of the front end's tests, which answer one query of each
// kind per frame) beside the lobby's own update in the same run. Goal: at most 1.2 times the
// baseline and no heap allocation of the controller's own per frame, which the check before timing
// and the "allocs" counter show.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "Matchmaking/IHostedGame.h"
#include "Matchmaking/ReZudizururuzLobby.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/IGameServerHost.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// The stand-in services' call log, which they bind from the program: the bench keeps none.
extern "C" void korrinStandInRecord(const char*) {}

// The counting replacement of the global allocation functions; g++ cannot see that its free
// matches its malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;
using namespace vosk::qv;

// A dedicated conquest server with nobody on it, from a program folder with the stand-in services.
struct BenchGame final : IHostedGame {
    std::string folder;
    bool hasGame() const override { return true; }
    bool hasGameServer() const override { return true; }
    std::string getVersionNumber() const override { return "v1.31"; }
    int getGamePlayMode() const override { return 2; }
    int getGameStatus() const override { return 1; }
    int getGamePort() const override { return 14567; }
    std::string getServerPassword() const override { return std::string(); }
    float getSpawnDelay() const override { return 3.0f; }
    std::vector<HostedPlayer> getPlayers() const override { return {}; }
    HostedSettings getSettings() const override { return HostedSettings{}; }
    int getIdleTime() const override { return 25; }
    std::string getModId() const override { return "KORRIN"; }
    std::string getMapId() const override { return std::string(); }
    int getProcessorMhz() override { return 2400; }
    std::string getServerName(const QvMenu& menu) const override { return menu.getServerName(); }
    int getMaxPlayers(const QvMenu& menu) const override { return menu.getMaxPlayers(); }
    std::string getCurrentMap(const QvMenu& menu) const override { return menu.getCurrentMap(); }
    std::string getGameId() const override { return "KORRIN"; }
    std::string getServerInfoIcon(const std::string&) const override { return std::string(); }
    bool isCompatibleServer(const std::string&, const std::string&) const override { return true; }
    std::string getProgramFolder() const override { return folder; }
    void checkForPatch() override {}
};

// The settings the host page reads: the bench server's name and slots.
struct BenchSettingsHost final : vosk::qv::IGameServerHost {
    void loadAdminSettings() override {}
    std::string getServerName() const override { return "Bench Server"; }
    std::string getValidLoadSettingsDir(const std::string& name) const override { return name; }
    bool isHostingNetworkGame() const override { return true; }
    bool runScript(const std::string&) override { return false; }
    void storeBanList() override {}
    size_t getMapListSize() const override { return 0; }
    std::vector<std::string> getMapList() const override { return {}; }
    bool setRemoteAdmin(bool, const std::string&) override { return false; }
    bool isDedicatedServer() const override { return true; }
    void saveSettingsAndRestart(const std::string&) override { std::abort(); }
    vosk::qv::ServerSettings loadServerSettings() override {
        vosk::qv::ServerSettings settings;
        settings.serverName = "Bench Server";
        settings.serverMaxPlayers = 16;
        return settings;
    }
};

// The build folder: two levels above the bench's own folder.
fs::path buildFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path().parent_path().parent_path();
}

// The controller hosting, made once for the run.
struct Hosting {
    // The recording stand-in as each of the two plug-ins the lobby loads.
    void installServices() const {
        const fs::path recorder = buildFolder() / RECORDER_FILE;
        std::error_code error;
        fs::create_directories(fs::path(game.folder) / "MultiplayerServers", error);
        for (const char* plugin : {"Quellar.so", "Ostrel.so"})
            fs::copy_file(recorder, fs::path(game.folder) / "MultiplayerServers" / plugin,
                          fs::copy_options::overwrite_existing, error);
        if (error) std::fprintf(stderr, "the stand-in services could not be installed: %s\n", error.message().c_str());
    }
    BenchSettingsHost settingsHost;
    BenchGame game;
    std::unique_ptr<QvMenu> menu;
    Hosting() {
        char pattern[] = "/tmp/korrin-menu-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) game.folder = pattern;
        installServices();
        hostedGame = &game;
        vosk::qv::gameServerHost = &settingsHost;
        menu = std::make_unique<QvMenu>();
        menu->loadServerSettings();
        menu->setCurrentMap("Tiny");
        menu->startHost("0.0.0.0", 14567, false);
    }
    ~Hosting() {
        menu.reset();
        vosk::qv::gameServerHost = nullptr;
        hostedGame = nullptr;
        if (!game.folder.empty()) fs::remove_all(game.folder);
    }
};

Hosting& hosting() {
    static Hosting h;
    return h;
}

// The allocations of one call, after a few frames to settle.
template <class F>
long allocationsOf(F frame) {
    for (int i = 0; i < 8; ++i) frame();
    const long before = gAllocations.load();
    for (int i = 0; i < 100; ++i) frame();
    return gAllocations.load() - before;
}

// The controller's frame may allocate no more than the lobby's own.
bool framesAllocateNothingOfTheirOwn() {
    QvMenu& menu = *hosting().menu;
    const long lobby = allocationsOf([&] { menu.getLobby()->update(); });
    const long controller = allocationsOf([&] { menu.update(); });
    if (controller > lobby) {
        std::fprintf(stderr, "the controller's frame allocates: %ld against the lobby's %ld per 100 frames\n",
                     controller, lobby);
        return false;
    }
    return true;
}

void BM_Baseline_LobbyUpdate(benchmark::State& state) {
    QvMenu& menu = *hosting().menu;
    const long before = gAllocations.load();
    for (auto _ : state) menu.getLobby()->update();
    state.counters["allocs"] =
        benchmark::Counter(double(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_MenuUpdate(benchmark::State& state) {
    QvMenu& menu = *hosting().menu;
    const long before = gAllocations.load();
    for (auto _ : state) menu.update();
    state.counters["allocs"] =
        benchmark::Counter(double(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_Baseline_LobbyUpdate);
BENCHMARK(BM_MenuUpdate);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, framesAllocateNothingOfTheirOwn); }
