// A stand-in plug-in without "ReleaseHostClass": its one service lives in the file itself, so that
// the front end's not releasing it loses no memory. For the name "none" its factory, against the
// rule, makes no service.
#include <cstring>
#include <string>

#include "Matchmaking/IHostService.h"
#include "StandIn.h"

using namespace vosk::matchmaking;

namespace {

class Unreleased final : public IHostService {
public:
    void update() override { record(std::string("update ") + mName); }
    std::string getName() override { return mName; }
    void start() override { mStarted = true; }
    void stop() override { mStarted = false; }
    void stateChange() override {}
    bool active() const override { return mStarted; }
    void basicRequest(char*, int) override {}
    void infoRequest(char*, int) override {}
    void playersRequest(char*, int) override {}
    void rulesRequest(char*, int) override {}

    char mName[32] = {};
    bool mStarted = false;
};

Unreleased service;

__attribute__((constructor)) void loaded() { record("load NoRelease"); }
__attribute__((destructor)) void unloaded() { record("unload NoRelease"); }

}  // namespace

KORRIN_PLUGIN_EXPORT IHostService* CreateHostClass(std::string name, HostMatchmaking*, std::string, unsigned int) {
    record("create " + name);
    if (name == "none") return nullptr;
    std::strncpy(service.mName, name.c_str(), sizeof service.mName - 1);
    return &service;
}
