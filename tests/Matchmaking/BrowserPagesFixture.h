#pragma once
// The server browser's pages in the process: the lobby's fixture with a settings folder of the
// test's own, the pages of the menu controller's page manager and the recording stand-in as both
// join services when a test asks for them.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "LobbyFixture.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "QvMenu/MenuPages.h"
#include "RERiruVodOrez/ISettingsFolders.h"
#include "support/SettingsFolderRoot.h"
#include "menuframework/Data.h"

namespace lobby_test {

// A file's bytes; empty when it cannot be read.
inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BrowserPages : public Lobby {
protected:
    void SetUp() override {
        Lobby::SetUp();
        folders.root = program + "/settings";
        std::filesystem::create_directories(folders.root + "/Settings/Profiles/Custom");
        vosk::qv::settingsFolders = &folders;
    }
    void TearDown() override {
        vosk::qv::settingsFolders = nullptr;
        Lobby::TearDown();
    }

    ReZudizururuzLobby& theLobby() { return *menu->getLobby(); }
    vosk::qv::menu::InternetMenu& internet() { return *vosk::qv::menu::menuManager->getInternetMenu(); }
    vosk::qv::menu::LanMenu& lan() { return *vosk::qv::menu::menuManager->getLanMenu(); }
    vosk::qv::menu::ServerInfo& info() { return *vosk::qv::menu::menuManager->getServerInfo(); }
    vosk::mosk::QvListBoxData& internetList() { return *internet().getServerList(); }
    vosk::mosk::QvListBoxData& lanList() { return *lan().getServerList(); }
    vosk::mosk::System& system() { return *menu->getMenuSystem(); }
    vosk::mosk::Data* item(const char* path) { return static_cast<vosk::mosk::Data*>(system().findNamedObject(path)); }

    // The join front end with the stand-in as the services the names list, the calls so far dropped.
    vosk::matchmaking::JoinMatchmaking& joinWith(std::initializer_list<const char*> files = {"Quedrin.so",
                                                                                             "Quedrinlan.so"}) {
        for (const char* file : files) install(file);
        theLobby().join();
        taken();
        takeStandInCalls();
        return *theLobby().getJoinMatchmaking();
    }
    // The internet list opened, then servers 1 to n reported by the "gamespy" service, each with
    // query port 23000 + n.
    void reportInternetServers(int n) {
        internet().startInternetJoin();
        for (int i = 1; i <= n; ++i)
            reportServer(theLobby(), "gamespy", 23000 + i,
                         {{"address", "10.0.0." + std::to_string(i)},
                          {"hostname", "S" + std::to_string(i)},
                          {"hostport", "14567"},
                          {"numplayers", "2"},
                          {"maxplayers", "16"},
                          {"ping", "40"},
                          {"version", "v1.31"}});
        takeStandInCalls();
    }

    korrin_test::SettingsFolderRoot folders;
};

}  // namespace lobby_test
