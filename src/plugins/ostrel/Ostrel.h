#pragma once
// The service of the All-Seeing Eye plug-in: runs the query layer (AseQuery.h) at the front end's
// game port + 123 with master reporting on, and fills its status replies from the front end's lists.
// The layer's callbacks reach the service constructed last, so one process runs one such service.
#include <string>

#include "Matchmaking/IHostService.h"

namespace vosk::matchmaking::ase {

class Ostrel final : public IHostService {
public:
    Ostrel(std::string name, HostMatchmaking* host, std::string address, unsigned int port);
    ~Ostrel();
    Ostrel(const Ostrel&) = delete;
    Ostrel& operator=(const Ostrel&) = delete;

    void update() override;
    std::string getName() override { return mName; }
    void start() override;
    void stop() override;
    void stateChange() override {}
    bool active() const override { return mStarted; }
    // Each refreshes the front end's list(s) while started; the buffer is not used.
    void basicRequest(char* buffer, int length) override;
    void infoRequest(char* buffer, int length) override;
    void playersRequest(char* buffer, int length) override;
    void rulesRequest(char* buffer, int length) override;

    HostMatchmaking* getHost() const { return mHost; }

private:
    std::string mName;
    HostMatchmaking* mHost;
    std::string mAddress;
    [[maybe_unused]] unsigned int mPort;  // the front end's "ase" port: kept, not used
    bool mStarted = false;
};

// The service constructed last; cleared when that one is destroyed.
extern Ostrel* ostrel;

}  // namespace vosk::matchmaking::ase
