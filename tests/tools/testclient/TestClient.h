#pragma once
// One headless game client of korrin_testclient: the transport client, a ClientConnection with its
// five stream managers, and the game events of a join. It reports its connection type, asks for
// its player, answers the challenge, the level check and the object database, sends one neutral
// action per 1/30 s and records what the server sent it. It never draws anything.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Engine/Io/PlayerInput.h"
#include "GhostReader.h"
#include "PlayerReader.h"
#include "PointReader.h"
#include "ScoreReader.h"
#include "KitReader.h"
#include "ShotReader.h"
#include "SoldierReader.h"
#include "support/TestPlayerRecord.h"
#include "TextEvents.h"
#include "VehicleReader.h"

namespace vosk::zarn {
class Clock;
}

namespace vosk::zarn::io {
class BitStream;
class NetClient;
}  // namespace vosk::zarn::io

namespace vosk::qv {
class ClientConnection;
class GameEvent;
}  // namespace vosk::qv

namespace vosk::network {
class ISocket;
}

namespace korrin_test {

struct JoinOptions {
    std::string address = "127.0.0.1";
    int port = 0;
    int connectionType = 5;  // CTLanT1
    int team = 1;
    std::string name = "Client";
    std::optional<uint32_t> levelCheck;  // none: no level-check report is sent
    float dropRatio = 0.0f;              // share of datagrams the transport's simulator drops
    bool twice = false;                  // the challenge response and the player request go twice
    bool unrecognized = false;           // also sends an event type the server does not take from clients
    // Rounds: once ready and the round is being played, the client asks once to spawn in the group
    // (0: never) with the kit.
    int spawnGroup = 0;
    int kit = 0;
    // The team of each client in turn (empty: `team` for all); -1: no player; kBare: the client
    // neither answers the challenge nor asks for a player.
    std::vector<int> teams;
    static constexpr int kBare = -2;
    std::vector<ClientRequest> requests;     // sent once every client has joined, each by its client
    std::set<uint32_t> projectileTemplates;  // template ids whose objects' activations are counted
    std::set<uint32_t> kitTemplates;         // template ids whose objects are read as kits
    std::set<uint16_t> points;               // the network ids of the control points
    // The world whose soldier of `soldierTemplate` reads the client's control-object state (null:
    // the state is passed over and the soldier field stays empty).
    const SoldierWorld* soldierWorld = nullptr;
    std::string soldierTemplate;
    // With a soldier world: the soldier templates by template id, whose objects' update records the
    // soldiers field reports (none: no such field).
    std::map<uint32_t, std::string> soldierTemplates;
    // With a soldier world: the vehicle templates by template id, whose objects' hit points the
    // vehicles field reports (none: no such field).
    std::map<uint32_t, std::string> vehicleTemplates;
    // The clock of the client and its transport (null: the production clock); a soak run hands
    // down the server's manual clock.
    const vosk::zarn::Clock* clock = nullptr;
    // Once ready, the transport's ping requests it sends a second (0: only its transport's own),
    // counting those answered.
    int pings = 0;
    // The join password and the reconnect password (the four digits a restart told) its connect
    // requests carry.
    std::string password, reconnectPassword;
};

// What the client learnt of its join.
struct JoinRecord {
    struct Player {
        std::string name;
        int id = -1;
        bool remote = true;
        int team = 0;
        int soldier = 0;  // the network id of its default vehicle
    };
    std::vector<int> eventTypes;  // in arrival order
    std::string levelPath, startup, sessionId;
    std::string mapId;  // of the server-info event
    std::vector<std::string> maps;
    int objects = 0;  // network ids announced by object events
    // Each object created alone, as "<network id>:<template id>", in arrival order.
    std::vector<std::string> created;
    // Each run of objects created together, as "<first network id>:<template id>x<count>".
    std::vector<std::string> createdRuns;
    std::vector<Player> players;
    // The id its transport was accepted under when the game named its player (the id it holds
    // until then), and the player ids each event about players named, in arrival order: a client
    // that takes its connection's id for its player's reads each of them against that id.
    int acceptId = -1;
    std::vector<int> namedPlayers;
    std::vector<std::string> welcome;
    std::string rules;  // external views, nose camera, friendly fire, fourth value, time limit, world time
    bool databaseComplete = false;
    bool ready = false;  // its simulation event arrived
    int disconnectReason = -1;
    uint64_t datagrams = 0, bytes = 0;
    int skippedSections = 0;  // payloads whose sections after the game events were not read
    // Rounds: each game status in arrival order ("5:" and the reconnect text for a restart), and
    // whether the spawn request went out.
    std::vector<std::string> statuses;
    bool spawnRequested = false;
    // Ghost sections and traffic over time.
    GhostTally ghosts;
    TrafficLog traffic;
    // Text lines and player events, and the requests sent.
    TextRecord texts;
};

class JoiningClient {
public:
    JoiningClient(int index, const JoinOptions& options);
    ~JoiningClient();
    JoiningClient(const JoiningClient&) = delete;
    JoiningClient& operator=(const JoiningClient&) = delete;

    // One pass: connects (retrying until the deadline), takes in what arrived, answers it and
    // sends the action and packet that are due. False once the client is done (disconnected or
    // never connected by the deadline).
    bool poll(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point connectDeadline);
    void disconnect();
    // Starts sending the options' requests of this client (once); a wait among them holds the rest
    // back for its time, they go out from poll().
    void sendRequests();
    // Some of this client's requests wait to go out.
    bool requestsPending() const;
    bool connected() const { return mConnected; }
    // The socket its transport reads once connected (null before), and the time it next has
    // something to do of its own accord (an action, a request or a connection attempt); the
    // server's datagrams call for it sooner. Between the two the client may sleep.
    vosk::network::ISocket* socket() const;
    std::chrono::steady_clock::time_point nextDue() const;
    bool gaveUp() const { return mGaveUp; }
    bool done() const { return mDone; }
    bool bare() const { return team() == JoinOptions::kBare; }
    const JoinRecord& record() const { return mRecord; }
    // The one line of the report: the fields in a fixed order, separated by " | "; the rates are
    // over the time from connecting to the end (or to `now`).
    std::string reportLine(std::chrono::steady_clock::time_point now) const;
    // " | accept <id> | own <id> | wire faults <n>": the id of its accept, that of the player the
    // server flagged as its own ("none" for either it has not), and the events about players that
    // a client taking its accept's id for its player's would read otherwise than the flag says.
    std::string ownPlayerFields() const;

private:
    void receive();
    void takePayload(const unsigned char* bytes, uint32_t length);
    void handle(vosk::qv::GameEvent& event);
    void answerChallenge(int32_t edition);
    void requestSpawnWhenPlaying();
    void send(std::chrono::steady_clock::time_point now);
    // The ping requests of the options' rate that are due.
    void ping(std::chrono::steady_clock::time_point now);
    void newGameConnection();
    void restartTransport();
    double secondsConnected() const;
    // The time on the client's clock (the production clock's is the steady clock's).
    std::chrono::steady_clock::time_point now() const;
    int team() const { return mOptions.teams.empty() ? mOptions.team : mOptions.teams[mIndex % mOptions.teams.size()]; }

    int mIndex;
    JoinOptions mOptions;
    vosk::zarn::io::NetClient* mNet = nullptr;
    std::unique_ptr<vosk::qv::ClientConnection> mConnection;
    PlayerRecord mPlayer;    // carries the actions until the server names the client's player
    bool mAskAgain = false;  // told its id was taken: it connects again
    bool mConnected = false, mGaveUp = false, mDone = false;
    std::chrono::steady_clock::time_point mNextAction{}, mConnectedAt{}, mEndedAt{};
    int32_t mTick = 0;
    JoinRecord mRecord;
    ScoreReader mScores;                            // the server's score manager as its ghost records tell it
    PlayerReader mOwnPlayer;                        // the client's player as its ghost records tell it
    ShotReader mShots;                              // the activations of the projectiles it is sent
    KitReader mKitsSent;                            // the kits as their ghost records tell them
    PointReader mPoints;                            // the control points as their ghost records tell them
    std::unique_ptr<SoldierReader> mSoldier;        // the soldier it controls, when it has a soldier world
    std::unique_ptr<SoldierGhosts> mSoldierGhosts;  // the others' soldiers, when their templates are given
    std::unique_ptr<VehicleGhosts> mVehicles;       // the vehicles, when their templates are given
    bool mRequestsStarted = false;
    std::set<int> mAlive;             // the players the server said alive
    std::set<int> mDead;              // the players whose death the server told since it last said them alive
    std::vector<std::string> mKills;  // "<killer>><victim>" of each kill (or team kill) it was told
    std::vector<std::string> mHits;   // "<sector>:<intensity>" of each hit its soldier was told of
    // "<kind>:<player>[:<other>:<template>]" of each score message but the alive notices, in order
    std::vector<std::string> mScoreMessages;
    size_t mNextRequest = 0;
    long mRepeatsSent = 0;  // of the request at mNextRequest
    std::chrono::steady_clock::time_point mRequestsAt{};
    bool mAwaitingNotice = false;  // the next request waits for what a datagram tells
    // The input an input request holds for its number of actions (one a simulation step of the
    // server: 30 a second); then the actions are neutral and the next request may go.
    vosk::zarn::io::PlayerInput mHeldInput;
    long mHeldActions = 0;
    // The ping requests sent since the first (its own transport's among them) and the round trips
    // its transport had measured before it.
    long mPingsSent = 0;
    uint32_t mRoundTripsBefore = 0;
    // The client's data datagrams whose fate the server had told, and those it told lost, when the
    // pings began.
    uint32_t mConfirmedBefore = 0, mNotifiedLostBefore = 0;
    std::chrono::steady_clock::time_point mPingsFrom{};
    void continueRequests(std::chrono::steady_clock::time_point now);
};

}  // namespace korrin_test
