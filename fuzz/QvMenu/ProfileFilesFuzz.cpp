// The profile page over a settings folder of its own. Each input gives a profile's general options
// file, whose player name must be the one the name lines give (worked out here independently); a
// profile name, saved into the choice file, run back through "game.setProfile" from another
// profile and saved again to the same bytes; a typed name taken into use, which may add entries
// only inside the profiles folder; and a row deleted, which may remove entries only inside that
// row's profile folder.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "../DiskFileManager.h"
#include "../../tests/support/SettingsFolderRoot.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "QvMenu/MenuModule.h"
#include "QvMenu/MenuPages.h"
#include "QvMenu/QvMenu.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "engine/console/Console.h"
#include "menuframework/Data.h"

using namespace vosk;
namespace fs = std::filesystem;
namespace pg = vosk::qv::menu;

namespace {

struct ProfilesWorld {
    korrin_test::SettingsFolderRoot folders;
    qv::QvMenu* menu = nullptr;
    pg::MenuModule* module = new pg::MenuModule();
    std::ostringstream channels;
    std::string folder;

    ProfilesWorld() {
        char pattern[] = "/tmp/korrin-profile-files-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        folders.root = fs::relative(folder).string();
        qv::settingsFolders = &folders;
        korrin_fuzz::useDiskFileManager();
        if (zarn::io::mainConsole == nullptr) std::abort();
        zarn::io::mainConsole->setUseRelativePaths(true);
        module->init();
        menu = new qv::QvMenu;
        zarn::setChannelStream(&channels);
        // As on a running server: a profile without a folder changes nothing.
        page().setProfileLoaded(true);
    }
    ~ProfilesWorld() { fs::remove_all(folder); }
    static pg::Profile& page() { return *pg::menuManager->getProfilePage(); }
    fs::path profiles() const { return fs::path(folders.root) / "Settings/Profiles"; }
};

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below the folder.
std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> all;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        all.insert(it->path().string());
    return all;
}

bool below(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The player name of a general options file: line by line, the last "PlayerName=" line with a
// name, unless a "game.setPlayerName " line comes first, whose text between its first and last
// character ends the search; one double quote that is not the first character taken out.
std::string expectedPlayerName(const std::string& text) {
    const std::string nameLine = "PlayerName=", nameCommand = "game.setPlayerName ";
    std::string name, line;
    bool done = false;
    for (std::size_t i = 0; i <= text.size() && !done; ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') {
            line.push_back(text[i]);
            continue;
        }
        if (line.size() > nameLine.size() && line.rfind(nameLine, 0) == 0) {
            name.assign(line, nameLine.size());
        } else if (line.size() > nameCommand.size() && line.rfind(nameCommand, 0) == 0) {
            const std::size_t rest = line.size() - nameCommand.size();
            name = rest > 2 ? line.substr(nameCommand.size() + 1, rest - 2) : std::string();
            done = true;
        }
        line.clear();
    }
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[0] == '"') break;
        if (name[i] == '"') {
            name.erase(i, 1);
            break;
        }
    }
    return name.empty() ? "DEFAULT_PLAYER_NAME" : name;
}

void fail(const char* what, const std::string& a, const std::string& b) {
    std::fprintf(stderr, "%s\n[%s]\n[%s]\n", what, a.c_str(), b.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ProfilesWorld world;
    world.channels.str("");
    FuzzedDataProvider in(data, size);
    pg::Profile& page = ProfilesWorld::page();
    const fs::path profiles = world.profiles();
    fs::remove_all(fs::path(world.folders.root) / "Settings");
    fs::create_directories(profiles / "Custom/Controls");
    fs::create_directories(profiles / "Default");
    page.setProfile("Custom");

    // The player name of a profile's file.
    const std::string options = in.ConsumeRandomLengthString(200);
    std::ofstream(profiles / "Custom/GeneralOptions.con", std::ios::binary) << options;
    const std::string player = page.getPlayerName("Custom");
    if (player != expectedPlayerName(options)) fail("player name", player, expectedPlayerName(options));

    // A profile saved into the choice file, which runs back to it.
    const std::string name = pg::Profile::getValidSaveProfileName(in.ConsumeRandomLengthString(70));
    if (zarn::isSettingsName(name)) {
        std::error_code ec;
        fs::create_directories(profiles / name, ec);
        page.setProfileName(name);
        page.saveProfile();
        const std::string chosen = page.getProfile();
        const std::string expected =
            zarn::compareIgnoreCase(name, "Custom") == 0 || zarn::compareIgnoreCase(name, "Default") == 0 || ec
                ? "Custom"
                : name;
        if (chosen != expected) fail("saved profile", chosen, expected);
        const fs::path choice = fs::path(world.folders.root) / "Settings/Profile.con";
        const std::string written = fileText(choice);
        if (written != "rem ** " + chosen + " **\ngame.setProfile \"" + chosen + "\"")
            fail("choice file", written, chosen);
        page.setProfile("Default");
        if (!qv::runOnMainConsole(choice.string())) fail("choice file not run", written, "");
        if (page.getProfile() != chosen) fail("choice read back", page.getProfile(), chosen);
        page.saveProfile();
        if (fileText(choice) != written) fail("choice saved again", fileText(choice), written);
    }

    // A typed name: entries come only inside the profiles folder, or as the settings files.
    page.initProfile();
    const std::set<std::string> before = entries(world.folder);
    mosk::System& system = *world.menu->getMenuSystem();
    static_cast<mosk::Data*>(system.findNamedObject("Profile/ProfileName"))
        ->set(system, in.ConsumeRandomLengthString(80).c_str());
    page.useProfile();
    const std::string root = fs::path(world.folder).string();
    for (const std::string& path : entries(world.folder)) {
        if (before.count(path) != 0) continue;
        if (!below(path, root + "/Settings/Profiles") && fs::path(path).parent_path() != root + "/Settings")
            fail("made outside the profiles", path, "");
    }

    // A row deleted: entries go only inside its profile's folder.
    mosk::QvListBoxData& list = page.getProfileList();
    list.setFocusIndex(in.ConsumeIntegralInRange<int>(-1, list.getNumberOfRows()));
    const std::string shown = list.getActiveCellData(1);
    const std::set<std::string> kept = entries(world.folder);
    page.deleteProfile();
    const std::set<std::string> after = entries(world.folder);
    for (const std::string& path : kept)
        if (after.count(path) == 0 && path != root + "/Settings/Profiles/" + shown &&
            !below(path, root + "/Settings/Profiles/" + shown))
            fail("deleted outside the profile", path, shown);
    if (!fs::is_directory(profiles / "Custom")) fail("the custom profile went", shown, "");
    return 0;
}
