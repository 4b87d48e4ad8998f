#pragma once
// A host of the game server for tests: no settings files, scripts, map list or remote admin; a
// dedicated server that hosts a network game. Tests override what they need.
#include <cstdlib>
#include <string>
#include <vector>

#include "RERiruVodOrez/IGameServerHost.h"

namespace korrin_test {

class ServerHost : public vosk::qv::IGameServerHost {
public:
    void loadAdminSettings() override {}
    std::string getServerName() const override { return "test"; }
    std::string getValidLoadSettingsDir(const std::string& name) const override { return name; }
    bool isHostingNetworkGame() const override { return true; }
    bool runScript(const std::string&) override { return false; }
    void storeBanList() override {}
    size_t getMapListSize() const override { return 0; }
    std::vector<std::string> getMapList() const override { return {}; }
    bool setRemoteAdmin(bool, const std::string&) override { return false; }
    bool isDedicatedServer() const override { return true; }
    // A test never ends its process this way.
    void saveSettingsAndRestart(const std::string&) override { std::abort(); }
};

}  // namespace korrin_test
