// The controls page loading the sample's four default key-binding files (reset, then for each
// category: clear, parse every line into the page, check conflicts, run the file on the main
// console), beside the main console running the same four files alone in the same run. Goal: at
// most 2 times the baseline. Before timing, the page must hold the files' bindings without a
// conflict.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../tests/support/TestServerHost.h"
#include "../BaselineRatioReporter.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "QvMenu/Controls.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "engine/console/Console.h"

namespace fs = std::filesystem;
using namespace vosk;

namespace {

const char* const kFiles[] = {"Common.con", "Infantry.con", "Land.con", "Air.con"};

// A temporary folder holding the sample's files in the Custom profile, the working folder while
// the run lasts, read through the file manager; a menu controller with the menu's commands.
struct Scene {
    korrin_test::ServerHost folders;  // the settings folders are the working folder
    fs::path old = fs::current_path();
    std::string dir;
    qv::menu::MenuModule* module = new qv::menu::MenuModule();
    std::unique_ptr<qv::QvMenu> menu;

    Scene() {
        char pattern[] = "/tmp/korrin-control-files-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        dir = pattern;
        const fs::path source = fs::path(KORRIN_SOURCE_DIR) / "sample/mods/KORRIN/Settings/Default/Controls";
        const fs::path target = fs::path(dir) / "Settings/Profiles/Custom/Controls";
        fs::create_directories(target);
        for (const char* name : kFiles) fs::copy_file(source / name, target / name);
        fs::copy_file(source / "User.con", target / "User.con");
        fs::current_path(dir);
        auto* base =
            static_cast<zarn::io::IFileSystem*>(zarn::io::UnixFileSystem::create(zarn::io::IID_IFileSystem, nullptr));
        auto* files = new zarn::io::FileManager();
        files->setBaseSystem(base);
        zarn::io::fileManager = files;
        qv::gameServerHost = &folders;
        module->init();
        menu = std::make_unique<qv::QvMenu>();
    }
    ~Scene() {
        menu.reset();
        module->close();
        module->release();
        qv::gameServerHost = nullptr;
        fs::current_path(old);
        fs::remove_all(dir);
    }
    qv::menu::Controls& page() { return *qv::menu::menuManager->getControls(); }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_Baseline_ConsoleRunsTheFourFiles(benchmark::State& state) {
    scene();
    const std::string none;
    for (auto _ : state)
        for (const char* name : kFiles) {
            std::string result;
            zarn::io::mainConsole->run(std::string("Settings/Profiles/Custom/Controls/") + name, none, none, none, none,
                                       none, none, none, none, result);
            benchmark::DoNotOptimize(result);
        }
}

void BM_LoadAllControls(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) benchmark::DoNotOptimize(s.page().loadAllControls());
}

bool bindingsLoaded() {
    Scene& s = scene();
    {
        QuietChannels quiet;
        s.page().loadAllControls();
    }
    const bool loaded = s.page().getPrimaryKey(0) == "IDKey_Space" && s.page().getPrimaryKey(43) == "IDKey_W" &&
                        s.page().getPrimaryKey(26) == "IDKey_W" && s.page().getPrimaryKey(60) == "IDKey_Home";
    std::printf("the four files loaded: %s, conflict: %s\n", loaded ? "yes" : "no",
                s.page().conflictExists() ? "yes" : "no");
    return loaded && !s.page().conflictExists();
}

}  // namespace

BENCHMARK(BM_Baseline_ConsoleRunsTheFourFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllControls)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, bindingsLoaded); }
