// The start-up object as the game server's host.
#include <memory>

#include "REZudizUruruz/IGameServerHost.h"
#include "RERiruVodOrez/ConsoleAccess.h"
#include "RERiruVodOrez/Setup.h"
#include "engine/console/RemoteConsoleServices.h"

namespace vosk::qv {

namespace {

// Lets the game server reach the start-up object through the IGameServerHost interface alone.
// Nearly every call is passed straight to the one Setup or answered from its fields, so the server
// sees the current values and the host keeps no copy. The exceptions add a small decision: which
// game id to report, whether a console line can be sent, and saving before a restart.
class SetupHost final : public IGameServerHost {
public:
    // Keeps a reference only, so the Setup must outlive this host.
    explicit SetupHost(Setup& setup) : mSetup(setup) {}
    void loadAdminSettings() override { mSetup.loadAdminSettings(); }
    std::string getServerName() const override { return mSetup.mServerSettings.serverName; }
    std::string getValidLoadSettingsDir(const std::string& relativeName) const override {
        return mSetup.getValidLoadSettingsDir(relativeName);
    }
    // Game mode 0 is the local (single-player) game.
    bool isHostingNetworkGame() const override { return mSetup.mGameMode != 0; }
    // The qv:: prefix is needed: a plain runScript would find this member and call itself without
    // end.
    bool runScript(const std::string& path) override { return qv::runScript(path); }
    void storeBanList() override { mSetup.storeBanList(); }
    size_t getMapListSize() const override { return mSetup.mMapList.size(); }
    std::vector<std::string> getMapList() const override {
        // Builds a separate vector, so later changes to the map list do not reach a caller that
        // kept the result.
        return std::vector<std::string>(mSetup.mMapList.begin(), mSetup.mMapList.end());
    }
    bool setRemoteAdmin(bool enabled, const std::string& password) override {
        return mSetup.setRemoteAdmin(enabled, password);
    }
    // Reads Setup's own flag, not serverDedicated in the settings record; the serverDedicated
    // command writes both to keep them equal.
    bool isDedicatedServer() const override { return mSetup.mDedicated; }
    void addConsoleInfoMessage(const std::string& line) override {
        // The service pointer may be null, and a line that arrives while the service is missing or
        // inactive is dropped, not queued.
        if (mSetup.mConsoleInfoService && mSetup.mConsoleInfoService->isActive())
            mSetup.mConsoleInfoService->addMessageToSend(line);
    }
    void saveSettingsAndRestart(const std::string& extraOptions) override {
        // The live record is saved before the restart is requested, so changes made by commands
        // since the last save are included.
        mSetup.saveServerSettings(mSetup.mServerSettings);
        mSetup.restartZoviduzod(extraOptions, std::string());
    }

    std::string getGameId() const override { return mSetup.mBaseGameId; }
    // The custom game being played, else the base game.
    std::string getModId() const override {
        // An empty custom id means no custom game: with base "a" and custom "" the result is "a",
        // with custom "b" it is "b".
        return mSetup.mCustomGame.id.empty() ? mSetup.mBaseGameId : mSetup.mCustomGame.id;
    }
    std::string getMapId() const override { return mSetup.getMapId(); }
    int getServerWelcomeLineCount() const override { return mSetup.mServerSettings.welcomeLineCount; }
    std::string getServerWelcomeMessage(int index) const override { return mSetup.getServerWelcomeMessage(index); }
    void setNameTagDistance() override { mSetup.setNameTagDistance(); }
    float getViewDistance() const override { return mSetup.getViewDistance(); }
    bool runLevel(const std::string& name) override { return mSetup.runLevel(name); }
    // A borrowed pointer: Setup keeps ownership, and the result is null when it holds no menu.
    QvMenu* getMenu() const override { return mSetup.mMenu.get(); }
    zarn::io::ConsoleInfoServer* getConsoleInfoServer() const override { return mSetup.mConsoleInfoService.get(); }
    bool getServerHitIndication() const override { return mSetup.mServerSettings.serverHitIndication; }
    std::string getCurrentLevel() const override { return mSetup.getCurrentLevel(); }
    std::string nextLevelInMaplist(bool wrap) const override { return mSetup.nextLevelInMaplist(wrap); }
    std::string getValidSaveSettingsDir(const std::string& relativeName) const override {
        return mSetup.getValidSaveSettingsDir(relativeName);
    }

private:
    Setup& mSetup;
};

}  // namespace

// The caller owns the host, but not the Setup behind it.
std::unique_ptr<IGameServerHost> makeGameServerHost(Setup& setup) { return std::make_unique<SetupHost>(setup); }

}  // namespace vosk::qv
