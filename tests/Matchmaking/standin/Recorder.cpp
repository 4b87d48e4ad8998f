// A stand-in reporting plug-in that records every call it gets. Started, its update answers one
// query of each kind as a real plug-in does: it asks the front end to refresh the list, reads the
// list back along its pairs into the reply buffer and records what it wrote.
#include <cstdio>
#include <string>

#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/IHostService.h"
#include "StandIn.h"

using namespace vosk::matchmaking;

namespace {

// "\key\value" for each pair from the first; an indexed pair's key gets "_index".
std::string listText(const DataStorage* list) {
    std::string text;
    for (const DataPair* pair = list->getFirst(); pair != nullptr; pair = pair->getNext()) {
        text += std::string("\\") + pair->getKey();
        if (pair->getIndex() != nullptr) text += std::string("_") + pair->getIndex();
        text += std::string("\\") + pair->getValue();
    }
    return text;
}

class Recorder final : public IHostService {
public:
    Recorder(std::string name, HostMatchmaking* host, std::string address, unsigned int port)
        : mName(std::move(name)), mHost(host), mAddress(std::move(address)) {
        record("create " + mName + " " + mAddress + ":" + std::to_string(port) + " engine " + host->getEngineName());
    }
    ~Recorder() {
        if (mStarted) stop();
        record("release " + mName);
    }

    void update() override {
        record("update " + mName);
        if (!mStarted) return;
        char reply[128];
        basicRequest(reply, sizeof reply);
        infoRequest(reply, sizeof reply);
        playersRequest(reply, sizeof reply);
        rulesRequest(reply, sizeof reply);
    }
    std::string getName() override { return mName; }
    void start() override {
        if (mStarted) return;
        mStarted = true;
        record("start " + mName + " game port " + std::to_string(mHost->getGamePort()));
    }
    void stop() override {
        if (!mStarted) return;
        mStarted = false;
        record("stop " + mName);
    }
    void stateChange() override { record("stateChange " + mName); }
    bool active() const override { return mStarted; }

    void basicRequest(char* buffer, int length) override {
        if (!mStarted) return;
        mHost->basicRequest(nullptr);
        reply("basic", listText(mHost->getBasicData()), buffer, length);
    }
    void infoRequest(char* buffer, int length) override {
        if (!mStarted) return;
        mHost->infoRequest(nullptr);
        // Read as the All-Seeing Eye plug-in reads: through the list's own lookups.
        const DataStorage* info = mHost->getInfoData();
        reply("info", listText(info) + " hostname=" + info->getStringData("hostname") +
                          " maxplayers=" + std::to_string(info->getIntData("maxplayers")),
              buffer, length);
    }
    void playersRequest(char* buffer, int length) override {
        if (!mStarted) return;
        mHost->playersRequest(nullptr);
        mHost->teamsRequest(nullptr);
        reply("players", listText(mHost->getPlayersData()) + listText(mHost->getTeamsData()), buffer, length);
    }
    void rulesRequest(char* buffer, int length) override {
        if (!mStarted) return;
        mHost->rulesRequest(nullptr);
        reply("rules", listText(mHost->getRulesData()), buffer, length);
    }

private:
    // Writes the text into the buffer, cut to its length, and records what was written.
    void reply(const char* kind, const std::string& text, char* buffer, int length) {
        std::snprintf(buffer, static_cast<size_t>(length), "%s", text.c_str());
        record(std::string(kind) + " " + mName + " " + buffer);
    }

    std::string mName;
    HostMatchmaking* mHost;
    std::string mAddress;
    bool mStarted = false;
};

// The join side's service: only the base operations.
class JoinRecorder final : public IService {
public:
    explicit JoinRecorder(std::string name) : mName(std::move(name)) {}
    void update() override { record("update join " + mName); }
    std::string getName() override { return mName; }

private:
    std::string mName;
};

__attribute__((constructor)) void loaded() { record("load Recorder"); }
__attribute__((destructor)) void unloaded() { record("unload Recorder"); }

}  // namespace

KORRIN_PLUGIN_EXPORT IHostService* CreateHostClass(std::string name, HostMatchmaking* host, std::string address,
                                                   unsigned int port) {
    return new Recorder(std::move(name), host, std::move(address), port);
}

KORRIN_PLUGIN_EXPORT void ReleaseHostClass(IHostService* service) {
    if (service != nullptr) delete static_cast<Recorder*>(service);
}

KORRIN_PLUGIN_EXPORT IService* CreateJoinClass(std::string name, Matchmaking* owner) {
    record("create join " + name + (owner->isHost() ? " host" : " join") + " side");
    return new JoinRecorder(std::move(name));
}

KORRIN_PLUGIN_EXPORT void ReleaseJoinClass(IService* service) {
    if (service == nullptr) return;
    record("release join " + service->getName());
    delete static_cast<JoinRecorder*>(service);
}
