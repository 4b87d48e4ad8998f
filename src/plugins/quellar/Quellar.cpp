/*
 * Runs a GameSpy query service on top of the query report functions and exports a pair of
 * functions that create and release it. Starting it opens the query port with the service itself
 * as callback context; each update then lets the query code read waiting datagrams, which calls
 * back through the free callbacks into the four request methods. These ask the host for its data
 * and write the lists as a sequence of answers that ends with an empty one. The sections share the
 * resume state, so one sequence must be read to its end before another begins.
 */
#include "plugins/quellar/Quellar.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Matchmaking/DataStorage.h"
#include "Matchmaking/HostMatchmaking.h"
#include "Matchmaking/KeyMap.h"
#include "Matchmaking/MasterSetting.h"
#include "plugins/quellar/QueryReport.h"

namespace vosk::matchmaking::gamespy {

namespace {

constexpr const char* kBanner = "\n\n\n\n***********\n   Quellar.so Error\nn***********\n\n\n\n";

// Called from the constructor, so the folder that is current at that moment decides. When getcwd
// fails, nothing stands before the first backslash.
std::string keyMapPath() {
    char folder[4096];
    if (getcwd(folder, sizeof folder) == nullptr) folder[0] = '\0';
    return std::string(folder) + "\\MultiplayerServers\\GameSpyKeyMap.ini";
}

// A null text counts as the empty one, which lets null keys and values be compared with the resume
// buffers.
bool same(const char* text, const char* other) { return std::strcmp(text != nullptr ? text : "", other) == 0; }

// A value as the answer lists it: the protocol's separator, which a player may put in a name, is
// shown as a slash, so that no value reads as more keys.
std::string listedValue(const char* value) {
    std::string text = value != nullptr ? value : "";
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

}  // namespace

bool masterFromEnvironment(std::string& host, int& port) {
    return hostAndPortFromEnvironment("KORRIN_GAMESPY_MASTER", "Quellar", 27900, host, port);
}

void gameSecret(char* secret) {
    // Built at run time so that the text stands nowhere in the file.
    const char ours[] = {'K', 'r', 'n', '7', 'q', 'Z', '\0'};
    const char* setting = std::getenv("KORRIN_GAMESPY_SECRET");
    // The count leaves out the terminator: six characters pass, and the seven bytes copied bring
    // the terminator along. An empty variable has the wrong length and gets the warning below,
    // while an unset one stays silent.
    if (setting != nullptr && std::strlen(setting) == 6) {
        std::memcpy(secret, setting, 7);
        return;
    }
    if (setting != nullptr)
        std::fprintf(stderr, "Quellar: KORRIN_GAMESPY_SECRET must be 6 characters long; the default is used\n");
    std::memcpy(secret, ours, sizeof ours);
}

// The service owns the key map and deletes it in the destructor; the host is only borrowed and
// must still exist when stop runs.
Quellar::Quellar(std::string name, HostMatchmaking* host, std::string address, unsigned int basePort)
    : mName(std::move(name)), mHost(host), mAddress(std::move(address)), mBasePort(basePort),
      mKeyMap(new KeyMap(keyMapPath())) {}

Quellar::~Quellar() {
    stop();
    delete mKeyMap;
}

// The master is set first because qr_init resolves it while filling the record. A failed start
// leaves mStarted false, so the other methods stay idle and start may be called again.
void Quellar::start() {
    if (mStarted) return;
    char secret[8];
    gameSecret(secret);
    std::string master;
    int masterPort = 27900;
    // A LAN server reports to no master.
    if (strcasecmp(mName.c_str(), "lan") != 0 && masterFromEnvironment(master, masterPort))
        qr_set_master(master.c_str(), masterPort);
    else
        qr_set_master("", 0);
    qr_set_time_source(&mHost->clock());
    // The record keeps copies of the name and the secret, so the temporary string and the local
    // buffer need not outlive the call. The context is cast to IHostService* because the callbacks
    // cast the void pointer back to exactly that type.
    int result = qr_init(nullptr, mAddress.c_str(), static_cast<int>(mBasePort), mHost->getEngineName().c_str(), secret,
                         gameSpyBasicCallback, gameSpyInfoCallback, gameSpyRulesCallback, gameSpyPlayersCallback,
                         static_cast<IHostService*>(this));
    std::memset(secret, 0, sizeof secret);
    if (result != qr_ok) {
        std::fputs(kBanner, stderr);
        qr_set_time_source(nullptr);
        return;
    }
    // The bound port can lie above the base port, since qr_init moves on to the next one when a
    // port is taken.
    printQueryPort(strcasecmp(mName.c_str(), "lan") == 0 ? "Quellar (LAN)" : "Quellar", "GameSpy",
                   qr_bound_port(nullptr), static_cast<int>(mBasePort));
    mStarted = true;
    mQuerySocket = qr_query_socket(nullptr);
    mHost->watchQueries(mQuerySocket);
}

void Quellar::update() {
    if (!mStarted) return;
    // A LAN server sends no heartbeats; the socket is read when queries came (see takeQueries).
    if (strcasecmp(mName.c_str(), "lan") != 0) qr_check_send_heartbeat(nullptr);
    if (mHost->takeQueries(mQuerySocket)) qr_check_queries(nullptr);
}

// The order matters: the host stops watching the socket before it is closed, and the exit message
// needs both the open socket and the time source. A second call does nothing, so the destructor
// may call this after an explicit stop.
void Quellar::stop() {
    if (!mStarted) return;
    mHost->unwatchQueries(mQuerySocket);
    mQuerySocket = -1;
    qr_send_exiting(nullptr);
    qr_shutdown(nullptr);
    qr_set_time_source(nullptr);  // the host's clock may go before the next start
    mStarted = false;
}

void Quellar::stateChange() {
    if (mStarted) qr_send_statechanged(nullptr);
}

// Before a start the buffer stays as it came; the query code hands it over empty, so that reads as
// the end of the section.
void Quellar::basicRequest(char* buffer, int length) {
    if (!mStarted) return;
    mHost->basicRequest(nullptr);
    createGameSpyOutput(mHost->getBasicData(), buffer, length);
}

void Quellar::infoRequest(char* buffer, int length) {
    if (!mStarted) return;
    mHost->infoRequest(nullptr);
    createGameSpyOutput(mHost->getInfoData(), buffer, length);
}

void Quellar::rulesRequest(char* buffer, int length) {
    if (!mStarted) return;
    mHost->rulesRequest(nullptr);
    createGameSpyOutput(mHost->getRulesData(), buffer, length);
}

// Players and teams form one sequence, players first, so both requests are made before the writing
// starts.
void Quellar::playersRequest(char* buffer, int length) {
    if (!mStarted) return;
    mHost->playersRequest(nullptr);
    mHost->teamsRequest(nullptr);
    createGameSpyPlayersOutput(mHost->getPlayersData(), mHost->getTeamsData(), buffer, length);
}

void Quellar::createGameSpyOutput(DataStorage* data, char* buffer, int length) {
    writeAnswer(&data, 1, false, buffer, length);
}

void Quellar::createGameSpyPlayersOutput(DataStorage* players, DataStorage* teams, char* buffer, int length) {
    DataStorage* lists[] = {players, teams};
    writeAnswer(lists, 2, true, buffer, length);
}

// Fills the buffer with whole pairs until the next one no longer fits, notes that pair, and takes
// up the walk there on the next call. An indexed pair with name "player", index "0" and value
// "Ann" becomes "\player_0\Ann"; without an index it is "\player\Ann".
void Quellar::writeAnswer(DataStorage* const* lists, int count, bool indexed, char* buffer, int length) {
    if (length <= 0) return;
    buffer[0] = '\0';
    // The last call wrote the end of the lists, so this one gives the empty answer that closes the
    // sequence and clears the flag for the next.
    if (mOutputDone) {
        mOutputDone = false;
        return;
    }
    int used = 0;
    bool overflow = false;
    bool appended = false;
    for (int l = 0; l < count && !overflow; ++l) {
        for (DataPair* pair = lists[l]->getFirst(); pair != nullptr; pair = pair->getNext()) {
            const char* key = pair->getKey();
            const char* value = pair->getValue();
            const char* index = pair->getIndex() != nullptr ? pair->getIndex() : "";
            // Skip what earlier answers already held. The noted pair itself was not written yet,
            // so it is handled like any other from here on.
            if (mResumePending) {
                if (!same(key, mResumeKey) || !same(value, mResumeValue) || (indexed && !same(index, mResumeIndex)))
                    continue;
                mResumePending = false;
            }
            const std::string keyText = key != nullptr ? key : "";
            const std::string& name = mKeyMap->convertKey(keyText);  // may refer to keyText
            const std::string listed = listedValue(value);
            int pairLength =
                indexed ? std::snprintf(mPairText, sizeof mPairText, "\\%s_%s\\%s", name.c_str(), index, listed.c_str())
                        : std::snprintf(mPairText, sizeof mPairText, "\\%s\\%s", name.c_str(), listed.c_str());
            // A pair that cannot fit even an empty buffer must be skipped, not noted for later:
            // each further call would stop at it again with nothing written.
            if (pairLength < 0 || pairLength >= static_cast<int>(sizeof mPairText) ||
                (used == 0 && pairLength >= length)) {
                std::fprintf(stderr, "Quellar: the pair \"%.40s\" is too long for a reply and is left out\n",
                             name.c_str());
                continue;
            }
            // One byte is kept for the terminator: with 1390 of 1400 bytes used, a pair of 9 still
            // fits and one of 10 waits for the next answer. The break leaves only the inner loop;
            // the flag ends the outer one.
            if (used + pairLength >= length) {
                std::snprintf(mResumeKey, sizeof mResumeKey, "%s", key);
                std::snprintf(mResumeValue, sizeof mResumeValue, "%s", value);
                std::snprintf(mResumeIndex, sizeof mResumeIndex, "%s", index);
                overflow = true;
                break;
            }
            std::memcpy(buffer + used, mPairText, static_cast<size_t>(pairLength) + 1);
            used += pairLength;
            appended = true;
        }
    }
    // This also drops a resume point that was not found because the lists changed in between; the
    // answer is then empty and the sequence ends.
    mResumePending = overflow;
    // When nothing was written, this answer is itself the empty one, so no further one is owed.
    if (!overflow && appended) mOutputDone = true;
}

void gameSpyBasicCallback(char* buffer, int length, void* context) {
    static_cast<IHostService*>(context)->basicRequest(buffer, length);
}
void gameSpyInfoCallback(char* buffer, int length, void* context) {
    static_cast<IHostService*>(context)->infoRequest(buffer, length);
}
void gameSpyRulesCallback(char* buffer, int length, void* context) {
    static_cast<IHostService*>(context)->rulesRequest(buffer, length);
}
void gameSpyPlayersCallback(char* buffer, int length, void* context) {
    static_cast<IHostService*>(context)->playersRequest(buffer, length);
}

}  // namespace vosk::matchmaking::gamespy

// The caller owns the service and gives it back through ReleaseHostClass.
KORRIN_PLUGIN_EXPORT vosk::matchmaking::IHostService* CreateHostClass(std::string name,
                                                                      vosk::matchmaking::HostMatchmaking* host,
                                                                      std::string address, unsigned int port) {
    return new vosk::matchmaking::gamespy::Quellar(std::move(name), host, std::move(address), port);
}

// The cast holds only for a service made by CreateHostClass; null is allowed.
KORRIN_PLUGIN_EXPORT void ReleaseHostClass(vosk::matchmaking::IHostService* service) {
    delete static_cast<vosk::matchmaking::gamespy::Quellar*>(service);
}
