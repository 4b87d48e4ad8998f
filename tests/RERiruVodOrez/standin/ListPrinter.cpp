// A stand-in reporting plug-in for the program's tests. Started, it asks the front end for the five
// lists on its first update and prints their pairs to standard output, one a line in list order:
// "LIST <service> <list>: <key>[_<index>]=<value>", then "LISTS DONE <service>". Each service made
// prints "SERVICE <name> <address>:<port>".
#include <cstdio>
#include <string>

#include "Matchmaking/DataStorage.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/IHostService.h"

using namespace vosk::matchmaking;

namespace {

class ListPrinter final : public IHostService {
public:
    ListPrinter(std::string name, HostMatchmaking* host) : mName(std::move(name)), mHost(host) {}

    void update() override {
        if (!mStarted || mAsked) return;
        mAsked = true;
        mHost->basicRequest(nullptr);
        mHost->infoRequest(nullptr);
        mHost->playersRequest(nullptr);
        mHost->teamsRequest(nullptr);
        mHost->rulesRequest(nullptr);
        print("basic", mHost->getBasicData());
        print("info", mHost->getInfoData());
        print("players", mHost->getPlayersData());
        print("teams", mHost->getTeamsData());
        print("rules", mHost->getRulesData());
        std::printf("\nLISTS DONE %s\n", mName.c_str());
        std::fflush(stdout);
    }
    std::string getName() override { return mName; }
    void start() override { mStarted = true; }
    void stop() override { mStarted = false; }
    void stateChange() override {}
    bool active() const override { return mStarted; }
    void basicRequest(char*, int) override {}
    void infoRequest(char*, int) override {}
    void playersRequest(char*, int) override {}
    void rulesRequest(char*, int) override {}

private:
    void print(const char* list, const DataStorage* data) const {
        for (const DataPair* pair = data->getFirst(); pair != nullptr; pair = pair->getNext())
            std::printf("\nLIST %s %s: %s%s%s=%s", mName.c_str(), list, pair->getKey(),
                        pair->getIndex() != nullptr ? "_" : "", pair->getIndex() != nullptr ? pair->getIndex() : "",
                        pair->getValue());
    }

    std::string mName;
    HostMatchmaking* mHost;
    bool mStarted = false;
    bool mAsked = false;
};

}  // namespace

KORRIN_PLUGIN_EXPORT IHostService* CreateHostClass(std::string name, HostMatchmaking* host, std::string address,
                                                   unsigned int port) {
    std::printf("\nSERVICE %s %s:%u", name.c_str(), address.c_str(), port);
    return new ListPrinter(std::move(name), host);
}

KORRIN_PLUGIN_EXPORT void ReleaseHostClass(IHostService* service) { delete static_cast<ListPrinter*>(service); }
