// A stand-in reporting plug-in that records every call it gets. Started, its update answers one
// query of each kind as a real plug-in does: it asks the front end to refresh the list, reads the
// list back along its pairs into the reply buffer and records what it wrote. Loaded as a join
// plug-in, it is a join service that records its calls and reports the servers it is given.
#include <cstdio>
#include <string>
#include <vector>

#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/IHostService.h"
#include "Matchmaking/IJoinService.h"
#include "Matchmaking/JoinMatchmaking.h"
#include "Matchmaking/ServerData.h"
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
        reply("info",
              listText(info) + " hostname=" + info->getStringData("hostname") +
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

// The join side's service: it records every call and, asked through addServer, reports a server
// as a real join service does. The values text is "\\category\\key\\value..." pairs, a key of the
// form "index:key" storing an indexed pair; the address and port name the record (made when the
// front end has none), the ping argument is the progress reported. A values text that starts with
// "@" reports the record by address and port instead, with the flag false (the front end passes
// true all the same). A server handed over from a saved list comes as "\\key\\value" pairs, its
// first key "status": that text is recorded too and its pairs are stored as info.
class JoinRecorder final : public IJoinService {
public:
    JoinRecorder(std::string name, JoinMatchmaking* owner) : mName(std::move(name)), mOwner(owner) {}
    void update() override { record("update join " + mName); }
    std::string getName() override { return mName; }
    void serverListFullUpdate() override { record("serverListFullUpdate " + mName); }
    void serverListInfoUpdate(const std::string& text, QueryType type) override {
        record("serverListInfoUpdate " + mName + " " + text + " " + std::to_string(type));
    }
    void serverListAuxUpdate(const std::string& address, unsigned int port, QueryType type) override {
        record("serverListAuxUpdate " + mName + " " + address + ":" + std::to_string(port) + " " +
               std::to_string(type));
    }
    void clearServers() override { record("clearServers " + mName); }
    void stopUpdate() override { record("stopUpdate " + mName); }
    bool isUpdating() override {
        record("isUpdating " + mName);
        return true;
    }
    void addServer(const std::string& address, unsigned int port, unsigned int progress,
                   const std::string& values) override {
        const bool handedOver = values.rfind("\\status\\", 0) == 0;
        record("addServer " + mName + " " + address + ":" + std::to_string(port) +
               (handedOver ? " " + std::to_string(progress) + " " + values : std::string()));
        const bool byAddress = !values.empty() && values[0] == '@';
        ServerData* server = mOwner->getServer(address, port);
        if (server == nullptr) server = mOwner->createServer(mName, 0, address, port, nullptr);
        std::vector<std::string> parts;
        size_t at = values.find('\\');
        while (at != std::string::npos) {
            const size_t next = values.find('\\', at + 1);
            parts.push_back(values.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
            at = next;
        }
        if (handedOver) {
            for (size_t i = 0; i + 2 <= parts.size(); i += 2)
                server->addData("info", parts[i].c_str(), parts[i + 1].c_str());
            parts.clear();
        }
        for (size_t i = 0; i + 3 <= parts.size(); i += 3) {
            const std::string& key = parts[i + 1];
            const size_t colon = key.find(':');
            if (colon == std::string::npos)
                server->addData(parts[i].c_str(), key.c_str(), parts[i + 2].c_str());
            else
                server->addData(parts[i].c_str(), key.substr(0, colon).c_str(), key.substr(colon + 1).c_str(),
                                parts[i + 2].c_str());
        }
        if (byAddress)
            mOwner->newServerData(address, port, progress, false);
        else
            mOwner->newServerData(server, progress, true);
    }
    void sortServers(bool ascending, const std::string& key, CompareMode mode) override {
        record("sortServers " + mName + " " + (ascending ? "1 " : "0 ") + key + " " + std::to_string(int(mode)));
    }

private:
    std::string mName;
    JoinMatchmaking* mOwner;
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

KORRIN_PLUGIN_EXPORT IJoinService* CreateJoinClass(std::string name, Matchmaking* owner) {
    record("create join " + name + (owner->isHost() ? " host" : " join") + " side, engine " + owner->getEngineName());
    return new JoinRecorder(std::move(name), static_cast<JoinMatchmaking*>(owner));
}

KORRIN_PLUGIN_EXPORT void ReleaseJoinClass(IJoinService* service) {
    if (service == nullptr) return;
    record("release join " + service->getName());
    delete static_cast<JoinRecorder*>(service);
}
