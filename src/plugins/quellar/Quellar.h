#pragma once
// The service of the GameSpy plug-in: answers browsers' queries on its UDP port with the front end's
// lists, the keys renamed through the key map, and (unless it is the "lan" service) sends heartbeats
// to the master server. All services of one loaded file share the default query record, so only
// one of them runs at a time.
#include <string>

#include "Matchmaking/IHostService.h"

namespace vosk::matchmaking {
class DataStorage;
class KeyMap;
}  // namespace vosk::matchmaking

namespace vosk::matchmaking::gamespy {

class Quellar final : public IHostService {
public:
    Quellar(std::string name, HostMatchmaking* host, std::string address, unsigned int basePort);
    ~Quellar();
    Quellar(const Quellar&) = delete;
    Quellar& operator=(const Quellar&) = delete;

    void update() override;
    std::string getName() override { return mName; }
    void start() override;
    void stop() override;
    void stateChange() override;
    bool active() const override { return mStarted; }
    void basicRequest(char* buffer, int length) override;
    void infoRequest(char* buffer, int length) override;
    void playersRequest(char* buffer, int length) override;
    void rulesRequest(char* buffer, int length) override;

    // Write one answer of a sequence into `buffer`; a sequence ends with an empty answer.
    void createGameSpyOutput(DataStorage* data, char* buffer, int length);
    void createGameSpyPlayersOutput(DataStorage* players, DataStorage* teams, char* buffer, int length);

private:
    void writeAnswer(DataStorage* const* lists, int count, bool indexed, char* buffer, int length);

    std::string mName;
    HostMatchmaking* mHost;
    std::string mAddress;
    unsigned int mBasePort;
    KeyMap* mKeyMap;
    bool mStarted = false;
    int mQuerySocket = -1;  // the query report's socket while started
    bool mOutputDone = false;
    bool mResumePending = false;
    char mResumeKey[1024] = {};
    char mResumeIndex[1024] = {};
    char mResumeValue[1024] = {};
    char mPairText[1024] = {};
};

// The query callbacks: `context` is the service that started the query code.
void gameSpyBasicCallback(char* buffer, int length, void* context);
void gameSpyInfoCallback(char* buffer, int length, void* context);
void gameSpyRulesCallback(char* buffer, int length, void* context);
void gameSpyPlayersCallback(char* buffer, int length, void* context);

// The master server from KORRIN_GAMESPY_MASTER ("host" or "host:port", 27900 when left out): false
// when unset or empty. The port is checked; a bad one warns and gives false.
bool masterFromEnvironment(std::string& host, int& port);
// The 6-character game secret: KORRIN_GAMESPY_SECRET, or our own when unset; another length keeps
// ours and warns. Written into `secret` (at least 7 bytes).
void gameSecret(char* secret);

}  // namespace vosk::matchmaking::gamespy
