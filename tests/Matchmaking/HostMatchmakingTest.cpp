/*
 * Drives the host front end with service plug-ins that are loaded while the tests run, and judges
 * it by what those plug-ins report. They call korrinStandInRecord in this program, which appends
 * to one log shared by the whole process, and each test drains that log, so an expectation covers
 * only the calls since the last drain. The fixture also captures the warnings printed when loading
 * goes wrong. The Game struct plays the other side: its callbacks fill the front end's lists when
 * a started service makes its requests during an update.
 */
#include "Matchmaking/HostMatchmaking.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Matchmaking/IHostService.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "support/TestPaths.h"

using namespace vosk::matchmaking;
namespace fs = std::filesystem;

namespace {

// Every call the stand-in plug-ins report, in order. It outlives their unloading.
std::vector<std::string>& callLog() {
    // Created on first use and not deleted, so a plug-in unloaded late in the program's life still
    // finds a live vector to write to.
    static auto* log = new std::vector<std::string>;
    return *log;
}

}  // namespace

// Bound by name by the stand-in plug-ins, as they bind the front end.
extern "C" void korrinStandInRecord(const char* line) { callLog().push_back(line); }

// The calls logged since the last time, which are then forgotten (the lobby's tests read them too).
std::vector<std::string> takeStandInCalls() {
    std::vector<std::string> lines;
    // The swap empties the log in the same step, so a second take straight after this one returns
    // no lines.
    lines.swap(callLog());
    return lines;
}

namespace {

using Lines = std::vector<std::string>;

// The game's side of the requests: each callback writes its list through the user data, as the
// lobby does, and notes the call.
struct Game {
    // Set by makeHost once the front end exists. The callbacks dereference it, so it has to be set
    // before the first request.
    HostMatchmaking* host = nullptr;
    Lines calls;
    // Grows in step with the calls, one entry for each callback, null entries included.
    std::vector<void*> arguments;

    // Turns the user pointer back into its Game and notes the call before the list is touched.
    // Returning the Game lets a callback go straight on to the host in one expression.
    static Game& of(void* user, void* argument, const char* call) {
        auto& game = *static_cast<Game*>(user);
        game.calls.push_back(call);
        game.arguments.push_back(argument);
        return game;
    }
    // Static, because the front end takes plain function pointers; the Game itself travels in the
    // user pointer.
    static void basic(void* user, void* argument) {
        of(user, argument, "basic").host->getBasicData()->addData("gamename", "korrin");
    }
    // New keys go to the front of a list, so adding hostname and then maxplayers makes the service
    // report \maxplayers\16\hostname\Alpha.
    static void info(void* user, void* argument) {
        DataStorage* info = of(user, argument, "info").host->getInfoData();
        info->addData("hostname", "Alpha");
        info->addData("maxplayers", "16");
    }
    // Both pairs have the key "player" and differ by index only. Bob is added last and is
    // therefore reported first, as player_1 before player_0.
    static void players(void* user, void* argument) {
        DataStorage* players = of(user, argument, "players").host->getPlayersData();
        players->addData(0u, "player", "Ann");
        players->addData(1u, "player", "Bob");
    }
    static void teams(void* user, void* argument) {
        of(user, argument, "teams").host->getTeamsData()->addData(0u, "team", "Red");
    }
    static void rules(void* user, void* argument) {
        of(user, argument, "rules").host->getRulesData()->addData("timelimit", "30");
    }
};

// Shared set-up for the plug-in tests. A test keeps its front end in a local variable, so that is
// destroyed, and its plug-ins let go, before TearDown runs.
class HostFrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The log belongs to the process and not to the fixture, so calls left over from an
        // earlier test have to go first.
        callLog().clear();
        vosk::zarn::setChannelStream(&out);
    }
    void TearDown() override {
        // The stream is a member of this fixture. The channel must let go of it here, or it would
        // keep pointing at a destroyed object.
        vosk::zarn::setChannelStream(nullptr);
        for (const std::string& folder : scratch) fs::remove_all(folder);
    }

    static std::string recorder() { return korrin_test::binaryPath(RECORDER_FILE); }

    // Without a Game all five callbacks and the user pointer are null. With one, the Game has to
    // be declared before the host in the test, so that it is destroyed after it.
    static std::unique_ptr<HostMatchmaking> makeHost(Game* game = nullptr) {
        auto host = game == nullptr
                        ? std::make_unique<HostMatchmaking>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                            "korrin", "korrinvx")
                        : std::make_unique<HostMatchmaking>(&Game::basic, &Game::info, &Game::players, &Game::teams,
                                                            &Game::rules, game, "korrin", "korrinvx");
        if (game != nullptr) game->host = host.get();
        return host;
    }

    // The three services of a hosting server, all from the recording plug-in.
    static void addThree(HostMatchmaking& host) {
        // A failed ASSERT returns from this helper only; the test that called it carries on.
        ASSERT_TRUE(host.addBackendService("gamespy", recorder(), "127.0.0.1", 23000));
        ASSERT_TRUE(host.addBackendService("lan", recorder(), "127.0.0.1", 22000));
        ASSERT_TRUE(host.addBackendService("ase", recorder(), "127.0.0.1", 23001));
    }

    // The calls logged since the last time, which are then forgotten.
    static Lines takeLog() { return takeStandInCalls(); }

    // The names of the containers from the first, checking the links and the count on the way.
    static Lines containers(const Matchmaking& front) {
        Lines names;
        // Trails one container behind the loop. With no containers it stays null, and then
        // getLastContainer must be null as well.
        const ServiceContainer* previous = nullptr;
        for (const ServiceContainer* c = front.getFirstContainer(); c != nullptr; c = c->getNext()) {
            EXPECT_EQ(c->getPrevious(), previous);
            EXPECT_EQ(c->getOwner(), &front);
            names.push_back(c->getName());
            previous = c;
        }
        EXPECT_EQ(front.getLastContainer(), previous);
        EXPECT_EQ(front.getContainerCount(), static_cast<int>(names.size()));
        return names;
    }

    static bool isLoaded(const std::string& path) {
        // RTLD_NOLOAD loads nothing: it gives a handle only if the file is already in the process.
        // Such a handle still counts as a reference, so it is closed again; otherwise this check
        // would itself keep the file loaded and no "unload" line would follow.
        void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle != nullptr) dlclose(handle);
        return handle != nullptr;
    }

    // A scratch folder below the test's working folder, removed after the test; `name` and the
    // process id make its path, so parallel runs of the program keep apart.
    std::string makeFolder(const std::string& name) {
        // "plugins" in process 123 becomes "plugins123/". The final slash matters, because the
        // tests append file names directly.
        std::string folder = name + std::to_string(getpid()) + "/";
        // Clears what an interrupted run with the same process id may have left, since
        // create_directory accepts a folder that is already there, with its contents.
        fs::remove_all(folder);
        fs::create_directory(folder);
        scratch.push_back(folder);
        return folder;
    }

    std::ostringstream out;
    Lines scratch;
};

TEST_F(HostFrontEnd, ServicesRunFromTheNewestAndAreReleasedInThatOrder) {
    auto host = makeHost();
    addThree(*host);
    EXPECT_EQ(containers(*host), (Lines{"ase", "lan", "gamespy"}));
    // Three services are created but the file reports one load, because opening a file that is
    // already loaded gives back the same copy.
    EXPECT_EQ(takeLog(),
              (Lines{"load Recorder", "create gamespy 127.0.0.1:23000 engine korrinvx",
                     "create lan 127.0.0.1:22000 engine korrinvx", "create ase 127.0.0.1:23001 engine korrinvx"}));
    const ServiceContainer* first = host->getFirstContainer();
    EXPECT_EQ(first->getLibraryPath(), recorder());
    ASSERT_NE(first->getHostService(), nullptr);
    EXPECT_EQ(first->getHostService()->getName(), "ase");
    EXPECT_FALSE(first->getHostService()->active());

    host->update();
    EXPECT_EQ(takeLog(), (Lines{"update ase", "update lan", "update gamespy"}));  // stopped: no requests
    EXPECT_TRUE(isLoaded(recorder()));
    // Destroying the front end releases the services one by one. The file goes only after the last
    // release, when no container holds it any more.
    host.reset();
    EXPECT_EQ(takeLog(), (Lines{"release ase", "release lan", "release gamespy", "unload Recorder"}));
    EXPECT_FALSE(isLoaded(recorder()));
    EXPECT_EQ(out.str(), "");
}

TEST_F(HostFrontEnd, ServicesStartAndStopByExactName) {
    auto host = makeHost();
    addThree(*host);
    host->setGamePort(14567);
    // Drops the load and create lines, so the next expectation starts from an empty log.
    takeLog();
    host->startHost("nope");
    // Differs from "gamespy" in case only and must match nothing.
    host->startHost("GameSpy");
    // The name is right but the service has not been started, so no stop reaches the plug-in.
    host->stopHost("lan");
    EXPECT_EQ(takeLog(), Lines{});
    host->startHost("lan");
    EXPECT_EQ(takeLog(), (Lines{"start lan game port 14567"}));
    // An empty name means every service. The LAN service is already running and is not started
    // twice, so only ase and gamespy appear.
    host->startHost("");
    EXPECT_EQ(takeLog(), (Lines{"start ase game port 14567", "start gamespy game port 14567"}));
    for (const ServiceContainer* c = host->getFirstContainer(); c != nullptr; c = c->getNext())
        EXPECT_TRUE(c->getHostService()->active()) << c->getName();
    host->stopHost("ase");
    EXPECT_EQ(takeLog(), (Lines{"stop ase"}));
    // Again every service, but ase was stopped just above and is left out.
    host->stopHost("");
    EXPECT_EQ(takeLog(), (Lines{"stop lan", "stop gamespy"}));
    // Unlike starting and stopping, this reaches the services whether they run or not; here all
    // three are stopped.
    host->stateChange();
    EXPECT_EQ(takeLog(), (Lines{"stateChange ase", "stateChange lan", "stateChange gamespy"}));
}

TEST_F(HostFrontEnd, StartedServicesStopBeforeTheirFileIsUnloaded) {
    auto host = makeHost();
    ASSERT_TRUE(host->addBackendService("gamespy", recorder(), "127.0.0.1", 23000));
    ASSERT_TRUE(host->addBackendService("ase", recorder(), "127.0.0.1", 23001));
    host->startHost("");
    takeLog();
    host.reset();
    // Each container finishes its own stop and release before the next one begins. Both use the
    // same file, so the unload comes once, at the very end.
    EXPECT_EQ(takeLog(), (Lines{"stop ase", "release ase", "stop gamespy", "release gamespy", "unload Recorder"}));
}

TEST_F(HostFrontEnd, RequestsRefillTheListsThroughTheGamesCallbacks) {
    Game game;
    auto host = makeHost(&game);
    ASSERT_TRUE(host->addBackendService("gamespy", recorder(), "127.0.0.1", 23000));
    host->startHost("gamespy");
    takeLog();
    // A started service answers the update with its requests. Players and teams are two callbacks
    // but end up in one reported line.
    host->update();
    EXPECT_EQ(takeLog(),
              (Lines{"update gamespy", "basic gamespy \\gamename\\korrin",
                     "info gamespy \\maxplayers\\16\\hostname\\Alpha hostname=Alpha maxplayers=16",
                     "players gamespy \\player_1\\Bob\\player_0\\Ann\\team_0\\Red", "rules gamespy \\timelimit\\30"}));
    EXPECT_EQ(game.calls, (Lines{"basic", "info", "players", "teams", "rules"}));
    // The requests made during an update pass a null argument on to all five callbacks.
    EXPECT_EQ(game.arguments, std::vector<void*>(5, nullptr));

    // A refill changes values in place; the front end itself never clears a list.
    host->getInfoData()->addData("hostname", "Old");
    // The first refill left hostname and maxplayers. This third key is unknown to the info
    // callback, so after the next request hostname is "Alpha" again, password is still there and
    // the count is 3.
    host->getInfoData()->addData("password", "0");
    // A request can also be made directly; its argument reaches the callback unchanged.
    host->infoRequest(&game);
    EXPECT_EQ(game.arguments.back(), &game);
    EXPECT_EQ(host->getInfoData()->getCount(), 3);
    // The server data shows the hostname that was written through the info list.
    EXPECT_EQ(host->getServerData()->getStringData("hostname"), "Alpha");
}

TEST_F(HostFrontEnd, ARequestWithoutCallbackLeavesItsList) {
    auto host = makeHost();
    host->getInfoData()->addData("hostname", "Kept");
    // Goes through the five requests by member pointer. Each has a null callback and must return
    // without calling it.
    for (auto request :
         {&HostMatchmaking::basicRequest, &HostMatchmaking::infoRequest, &HostMatchmaking::playersRequest,
          &HostMatchmaking::teamsRequest, &HostMatchmaking::rulesRequest})
        (host.get()->*request)(nullptr);
    EXPECT_EQ(host->getInfoData()->getCount(), 1);
    ASSERT_TRUE(host->addBackendService("lan", recorder(), "127.0.0.1", 22000));
    host->startHost("lan");
    takeLog();
    host->update();
    // Only the hostname set by hand is reported. The missing maxplayers reads as 0, and an empty
    // list leaves nothing after the service's name.
    EXPECT_EQ(takeLog(), (Lines{"update lan", "basic lan ", "info lan \\hostname\\Kept hostname=Kept maxplayers=0",
                                "players lan ", "rules lan "}));
}

TEST_F(HostFrontEnd, AMissingFileLeavesNoContainer) {
    auto host = makeHost();
    ASSERT_TRUE(host->addBackendService("lan", recorder(), "127.0.0.1", 22000));
    EXPECT_FALSE(host->addBackendService("gamespy", "/nonexistent/Quellar.so", "127.0.0.1", 23000));
    EXPECT_EQ(containers(*host), (Lines{"lan"}));
    const std::string text = out.str();
    const std::string head =
        "\nSTREAM_WARNING: dlopen(\"/nonexistent/Quellar.so\") failed!"
        "\nSTREAM_WARNING:  ... dlerror() says: \"/nonexistent/Quellar.so: ";
    // rfind with position 0 tests for a prefix. The rest of the dlerror text is the system's own
    // wording, so only the head and the closing characters are compared.
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\".");
}

TEST_F(HostFrontEnd, AFileWithoutTheFactoryIsUnloadedAgain) {
    const std::string path = korrin_test::binaryPath(NO_FACTORY_FILE);
    auto host = makeHost();
    EXPECT_FALSE(host->addBackendService("gamespy", path, "127.0.0.1", 23000));
    EXPECT_EQ(host->getContainerCount(), 0);
    EXPECT_EQ(host->getFirstContainer(), nullptr);
    // Opening the file worked and only the symbol lookup failed, so the warning names dlsym, not
    // dlopen.
    EXPECT_EQ(out.str().rfind("\nSTREAM_WARNING: dlsym(\"CreateHostClass\") failed!"
                              "\nSTREAM_WARNING:  ... dlerror() says: \"",
                              0),
              0u)
        << out.str();
    EXPECT_EQ(takeLog(), (Lines{"load NoFactory", "unload NoFactory"}));  // nothing to release
    EXPECT_FALSE(isLoaded(path));
}

TEST_F(HostFrontEnd, AFileWithoutTheReleaseIsStillUnloaded) {
    const std::string path = korrin_test::binaryPath(NO_RELEASE_FILE);
    auto host = makeHost();
    ASSERT_TRUE(host->addBackendService("ase", path, "127.0.0.1", 23001));
    host->update();
    EXPECT_EQ(takeLog(), (Lines{"load NoRelease", "create ase", "update ase"}));
    // The missing release function goes unnoticed while the service runs, because it is looked up
    // only when the container is destroyed.
    EXPECT_EQ(out.str(), "");
    host.reset();
    EXPECT_EQ(out.str().rfind("\nSTREAM_WARNING: dlsym(\"ReleaseHostClass\") failed!", 0), 0u) << out.str();
    // The service cannot be released without that function, yet the file is still closed.
    EXPECT_EQ(takeLog(), (Lines{"unload NoRelease"}));
    EXPECT_FALSE(isLoaded(path));
}

TEST_F(HostFrontEnd, AFactoryThatMakesNoServiceLeavesAnIdleContainer) {
    const std::string path = korrin_test::binaryPath(NO_RELEASE_FILE);
    auto host = makeHost();
    // The add succeeds although the factory returned null: what counts is that the file loaded and
    // has the factory.
    ASSERT_TRUE(host->addBackendService("none", path, "127.0.0.1", 23001));
    EXPECT_EQ(host->getFirstContainer()->getService(), nullptr);
    // From here on each call has to skip the null service. The log checked at the end shows that
    // none of them reached the plug-in.
    host->startHost("");
    host->update();
    host->stateChange();
    host->stopHost("none");
    host.reset();
    EXPECT_EQ(out.str(), "");  // nothing to release, so no release function is looked for
    EXPECT_EQ(takeLog(), (Lines{"load NoRelease", "create none", "unload NoRelease"}));
    EXPECT_FALSE(isLoaded(path));
}

TEST_F(HostFrontEnd, TwoContainersOfOneFileShareItsLoadedCopy) {
    auto first = makeHost();
    auto second = makeHost();
    ASSERT_TRUE(first->addBackendService("gamespy", recorder(), "127.0.0.1", 23000));
    ASSERT_TRUE(second->addBackendService("lan", recorder(), "127.0.0.1", 22000));
    EXPECT_EQ(takeLog(), (Lines{"load Recorder", "create gamespy 127.0.0.1:23000 engine korrinvx",
                                "create lan 127.0.0.1:22000 engine korrinvx"}));
    // The second front end still holds the file, so the first one's end brings a release but no
    // unload.
    first.reset();
    EXPECT_EQ(takeLog(), (Lines{"release gamespy"}));
    EXPECT_TRUE(isLoaded(recorder()));
    second->startHost("");
    second->update();
    // The port was not set and there are no callbacks, hence game port 0 and empty lists.
    EXPECT_EQ(takeLog(), (Lines{"start lan game port 0", "update lan", "basic lan ", "info lan  hostname= maxplayers=0",
                                "players lan ", "rules lan "}));
    second.reset();
    EXPECT_EQ(takeLog(), (Lines{"stop lan", "release lan", "unload Recorder"}));
    EXPECT_FALSE(isLoaded(recorder()));
}

TEST_F(HostFrontEnd, AFolderLoadsItsFilesWithTheExtensionUnderOneName) {
    const std::string folder = makeFolder("plugins");  // relative and without a dot
    // Of the three files only this one has the asked extension. The file "c" is a working plug-in
    // too, but without an extension it is passed over, so one container results.
    fs::copy_file(recorder(), folder + "a.so");
    std::ofstream(folder + "b.txt") << "not a plug-in\n";
    fs::copy_file(recorder(), folder + "c");
    auto host = makeHost();
    EXPECT_TRUE(host->parseDirectory("svc", folder, "so", "0.0.0.0", 23000));
    EXPECT_EQ(containers(*host), (Lines{"svc"}));
    EXPECT_EQ(host->getFirstContainer()->getLibraryPath(), folder + "a.so");
    EXPECT_EQ(takeLog(), (Lines{"load Recorder", "create svc 0.0.0.0:23000 engine korrinvx"}));

    // A file text without any "." is that folder scanned for ".so".
    EXPECT_TRUE(host->addBackendService("all", folder, "0.0.0.0", 22000));
    EXPECT_EQ(containers(*host), (Lines{"all", "svc"}));
    EXPECT_EQ(host->getFirstContainer()->getLibraryPath(), folder + "a.so");

    // One file that does not load makes the scan false; the others are still loaded.
    std::ofstream(folder + "d.so") << "not a plug-in either\n";
    // The file a.so adds the "more" container before or after d.so fails, so a false result does
    // not mean that nothing was added.
    EXPECT_FALSE(host->parseDirectory("more", folder, "so", "0.0.0.0", 23001));
    EXPECT_EQ(containers(*host), (Lines{"more", "all", "svc"}));
    EXPECT_NE(out.str().find("dlopen(\"" + folder + "d.so\") failed!"), std::string::npos) << out.str();

    const std::string before = out.str();
    // A folder that cannot be read gives false silently: no warning is printed and the three
    // containers stay as they were.
    EXPECT_FALSE(host->parseDirectory("svc", "nonexistent/", "so", "0.0.0.0", 23000));
    EXPECT_EQ(out.str(), before);
    EXPECT_EQ(host->getContainerCount(), 3);
}

TEST_F(HostFrontEnd, APathWhoseOnlyDotIsInAFolderNameIsOneFile) {
    // Gives a path such as "plugins.d123/Recorder". The dot counts wherever it stands in the text,
    // so the path is taken as a file even though the file name has none.
    const std::string folder = makeFolder("plugins.d");
    fs::copy_file(recorder(), folder + "Recorder");
    auto host = makeHost();
    EXPECT_TRUE(host->addBackendService("svc", folder + "Recorder", "127.0.0.1", 23000));
    EXPECT_EQ(containers(*host), (Lines{"svc"}));
    EXPECT_EQ(host->getFirstContainer()->getLibraryPath(), folder + "Recorder");
}

TEST_F(HostFrontEnd, AJoinContainerUsesTheJoinEntryPoints) {
    auto join = std::make_unique<JoinMatchmaking>(nullptr, nullptr, nullptr, 10, "korrin", "korrin");
    // The pointer is only borrowed. The container is linked into the join front end, which
    // releases it when it is destroyed.
    ServiceContainer* lan = ServiceContainer::createJoin("lan", join.get(), recorder());
    ASSERT_NE(lan, nullptr);
    EXPECT_EQ(lan->getHostService(), nullptr);
    lan->update();
    EXPECT_EQ(takeLog(), (Lines{"load Recorder", "create join lan join side, engine korrin", "update join lan"}));
    // This file has no join factory, so null comes back and the list still holds only "lan".
    EXPECT_EQ(ServiceContainer::createJoin("gamespy", join.get(), korrin_test::binaryPath(NO_RELEASE_FILE)), nullptr);
    EXPECT_EQ(out.str().rfind("\nSTREAM_WARNING: dlsym(\"CreateJoinClass\") failed!", 0), 0u) << out.str();
    EXPECT_EQ(containers(*join), (Lines{"lan"}));
    // Drops the lines that the failed attempt logged.
    takeLog();
    join.reset();
    // A join service is told to clear its servers before it is released.
    EXPECT_EQ(takeLog(), (Lines{"clearServers lan", "release join lan", "unload Recorder"}));
}

}  // namespace

// A service reads its query socket at every update until the program's waits watch the sockets;
// then only once for each time a wait saw it readable. Sockets are named once, given up by their
// service, and a socket no service named is read at every update.
TEST_F(HostFrontEnd, WatchedQuerySocketsAreReadOnlyAfterTheyCame) {
    std::unique_ptr<HostMatchmaking> host = makeHost();
    host->watchQueries(7);
    host->watchQueries(7);
    host->watchQueries(9);
    host->watchQueries(-1);
    // The repeated 7 is kept once, the negative number is ignored, and the order is that of first
    // naming.
    EXPECT_EQ(host->querySockets(), (std::vector<int>{7, 9}));
    EXPECT_TRUE(host->takeQueries(7));  // not watched yet: every update reads
    EXPECT_TRUE(host->takeQueries(7));

    // From here a named socket is read only if an arrival has been noted for it.
    host->setQueriesWatched(true);
    struct Step {
        int arrived;  // the socket a wait saw readable before the update, or -1
        bool reads7, reads9, reads5;
    };
    // Traced for socket 7: nothing has arrived, so no read; it arrives, so one read; the next step
    // reads nothing, because taking used up the arrival. Socket 5 was not named and is read each
    // time, and its arrival in the last step does nothing for 7 or 9.
    const Step steps[] = {{-1, false, false, true},
                          {7, true, false, true},
                          {-1, false, false, true},
                          {9, false, true, true},
                          {5, false, false, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.arrived);
        if (step.arrived >= 0) host->queriesArrived(step.arrived);
        EXPECT_EQ(host->takeQueries(7), step.reads7);
        EXPECT_EQ(host->takeQueries(9), step.reads9);
        EXPECT_EQ(host->takeQueries(5), step.reads5);
    }
    host->unwatchQueries(7);
    EXPECT_EQ(host->querySockets(), std::vector<int>{9});
    // With watching off, 9 is read again without any arrival.
    host->setQueriesWatched(false);
    EXPECT_TRUE(host->takeQueries(9));
}
