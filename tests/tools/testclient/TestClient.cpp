/*
 * Plays one game client against a server: it connects, answers the join events, runs the requests
 * given to it and writes what it saw as one report line. poll() drives it and has to be called
 * again and again: until the connection stands it only tries to connect, after that a pass
 * receives, hands on delivery results, pings, continues the requests and sends a player action.
 * Received payloads go through takePayload(), whose events handle() turns into answers and entries
 * of mRecord, which the requests and the report read. The requests rest until sendRequests()
 * starts them. Between passes a caller can wait on socket() until nextDue().
 */
#include "TestClient.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "Engine/Core/Clock.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetworkProtocolNew/NetClient.h"
#include "Engine/IoNetworkProtocolNew/TransportPackets.h"
#include "REZudizUruruz/ClientConnection.h"
#include "REZudizUruruz/ConnectionEvents.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/GameServer.h"
#include "REZudizUruruz/LevelEvents.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/ObjectEvents.h"
#include "REZudizUruruz/PlayerActionManager.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/ScoreEvents.h"
#include "REZudizUruruz/StringManager.h"
#include "REZudizUruruz/TeamEvents.h"

namespace korrin_test {

using namespace vosk::qv;
using namespace vosk::zarn::io;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr long kActionsPerSecond = 30;
// The integer division gives 33333 microseconds, so the actual rate lies a hair above 30 actions a
// second.
constexpr auto kActionPeriod = std::chrono::microseconds(1000000 / kActionsPerSecond);
constexpr auto kConnectRetry = std::chrono::milliseconds(200);
// How often a client that waits for a file looks for it.
constexpr auto kFileLook = std::chrono::milliseconds(50);
// Bounds the work of one pass: under a steady stream of datagrams the client still gets to its own
// actions and requests.
constexpr int kMaxUpdatesPerPass = 1000;
constexpr long kRepeatsPerPass = 8;

// A number as a text stream writes it by default.
std::string shortNumber(double value) {
    // Six significant digits and no trailing zeros: 1.0 becomes "1" and 0.25 stays "0.25", where
    // std::to_string would write "1.000000".
    std::ostringstream out;
    out << value;
    return out.str();
}

// The cast is unchecked, so the caller must have matched the event's type first, as the cases of
// handle() do.
template <typename E>
const E& as(const GameEvent& event) {
    return static_cast<const E&>(event);
}

}  // namespace

JoiningClient::JoiningClient(int index, const JoinOptions& options) : mIndex(index), mOptions(options) {
    newGameConnection();
    mPoints.setPoints(options.points);
    mShots.setProjectileTemplates(mOptions.projectileTemplates);
    mKitsSent.setKitTemplates(mOptions.kitTemplates);
    // Without a soldier world this reader and the two below stay null, which is why each use of
    // them elsewhere tests the pointer.
    if (mOptions.soldierWorld != nullptr)
        mSoldier = std::make_unique<SoldierReader>(*mOptions.soldierWorld, mOptions.soldierTemplate);
    if (mOptions.soldierWorld != nullptr && !mOptions.soldierTemplates.empty())
        mSoldierGhosts = std::make_unique<SoldierGhosts>(*mOptions.soldierWorld, mOptions.soldierTemplates);
    if (mOptions.soldierWorld != nullptr && !mOptions.vehicleTemplates.empty())
        mVehicles = std::make_unique<VehicleGhosts>(*mOptions.soldierWorld, mOptions.vehicleTemplates);
    restartTransport();
}

// The transport is released last because disconnect() still sends its goodbye through it.
JoiningClient::~JoiningClient() {
    disconnect();
    if (mNet != nullptr) mNet->release();
}

// The game's side of the connection: its streams, what it has in flight and the statuses it awaits
// belong to one transport connection, so a new handshake starts a new one.
void JoiningClient::newGameConnection() {
    // Replacing the object drops the events queued in the old one. mPlayer lives on across
    // connections, so the new action manager has to be pointed at it again.
    mConnection = std::make_unique<ClientConnection>();
    mConnection->setConnectionId(mIndex);
    mConnection->getPlayerActionManager()->setPlayer(&mPlayer);
}

// A new NetClient knows nothing of the old one's settings, so clock and version are set again
// before each init. The game's side is left alone: where it was already in use, the caller renews
// it with newGameConnection().
void JoiningClient::restartTransport() {
    if (mNet != nullptr) mNet->release();
    mNet = new NetClient();
    if (mOptions.clock != nullptr) mNet->setClock(*mOptions.clock);
    mNet->setVersion(GameServer::kProtocolVersion);
    mNet->init(false);
}

// A second call does nothing, as mDone is set by then. A client that never connected has nothing
// to close, and its end time stays unset.
void JoiningClient::disconnect() {
    if (mConnected && !mDone) {
        mNet->closeConnection(PRDisconnect);
        mEndedAt = now();
    }
    mDone = true;
}

// Returns whether the client still wants to be polled. `now` must come from the same clock as
// now(), because mConnectedAt is taken from this argument and later subtracted from that clock's
// time.
bool JoiningClient::poll(SteadyClock::time_point now, SteadyClock::time_point connectDeadline) {
    if (mDone) return false;
    if (!mConnected) {
        if (now < mNextAction) return true;  // waiting to try again
        // The handshake spans several passes: while it is under way the result is PRConnecting,
        // nothing is changed and the next pass calls connect again.
        const PResult r = mNet->connect(mOptions.address, static_cast<uint32_t>(mOptions.port), false,
                                        mOptions.password, 3000, mOptions.reconnectPassword);
        if (r == PROk) {
            mConnected = true;
            mConnectedAt = mNextAction = now;
            // Set once the handshake is through, so the drop ratio does not act on the connect
            // calls before it.
            mNet->setPacketDropRatio(mOptions.dropRatio);
        } else if (now >= connectDeadline) {
            // The deadline is looked at only after an attempt that brought no connection, so a
            // success in the last pass still counts.
            mGaveUp = mDone = true;
        } else if (r != PRConnecting) {
            restartTransport();  // not serving yet: a fresh handshake a little later
            mNextAction = now + kConnectRetry;
        }
        return !mDone;
    }
    // Receiving can end the client, so each later step of the pass tests mDone again.
    receive();
    bool delivered = false;
    while (!mDone && mNet->getPacketDeliveryStatus(delivered)) mConnection->handlePacketStatusNotification(delivered);
    if (!mDone && mOptions.pings > 0 && mRecord.ready) ping(now);
    if (!mDone) continueRequests(now);
    if (!mDone) send(now);
    return !mDone;
}

// Null before the connection stands and after its end; in those phases a caller has only nextDue()
// to go by.
vosk::network::ISocket* JoiningClient::socket() const {
    return mConnected && !mDone && mNet != nullptr ? mNet->getSocket() : nullptr;
}

SteadyClock::time_point JoiningClient::nextDue() const {
    if (mDone) return SteadyClock::time_point::max();
    // In these cases mRequestsAt may lie in the past with nothing to do at that time, and
    // returning it would make the caller spin. A client that awaits a notice is woken by a
    // datagram or by its next action.
    if (!mConnected || !mRequestsStarted || mAwaitingNotice || !requestsPending()) return mNextAction;
    // While an input is held mRequestsAt is the maximum time, so the minimum falls to the next
    // action.
    return std::min(mNextAction, mRequestsAt);
}

void JoiningClient::ping(SteadyClock::time_point now) {
    SWConnection* c = mNet->getConnection();
    vosk::network::ISocket* socket = mNet->getSocket();
    if (c == nullptr || socket == nullptr) return;
    // The transport's counters run from its start, so their values at the first ping are kept and
    // the report gives only what came after.
    if (mPingsSent == 0) {
        mPingsFrom = now;
        mRoundTripsBefore = c->mRoundTripCount;
        mConfirmedBefore = c->mNumConfirmed;
        mNotifiedLostBefore = c->mNumNotifiedLost;
    }
    // The first ping is due at once: with 10 pings a second, 0.25 seconds in, 2.5 is cut to 2 and
    // the 1 added makes 3 due. A late pass sends all the missed ones together.
    const long due = static_cast<long>(std::chrono::duration<double>(now - mPingsFrom).count() * mOptions.pings) + 1;
    for (; mPingsSent < due; ++mPingsSent) {
        PingRequestPacket request;
        request.sourceId = static_cast<uint8_t>(mNet->getConnectionId());
        request.time = mNet->getLocalTime();  // the round trip its transport measures from the answer
        c->sendPingRequest(request, socket);
    }
}

// A disconnect arrives as the server's reason, then the transport's own disconnect event.
void JoiningClient::receive() {
    // The pings its transport sends of its own count with those of the options.
    const SWConnection* c = mOptions.pings > 0 ? mNet->getConnection() : nullptr;
    const uint32_t lastPing = c != nullptr ? c->mLastPingSent : 0;
    // The work is in the condition: each call takes in more from the network until there is no
    // packet left or the bound is reached.
    for (int i = 0; i < kMaxUpdatesPerPass && mNet->update() != PRNoPacket; ++i) {
    }
    // The answers to the transport's own pings raise the same round trip counter as those to ours,
    // so they have to be counted as sent too. A changed value counts as one ping, however many
    // updates ran.
    if (c != nullptr && mPingsSent > 0 && c->mLastPingSent != lastPing) ++mPingsSent;
    unsigned char buffer[kMaxPacketSize];
    uint32_t length = sizeof buffer;
    // `length` goes in as the room in the buffer and comes back as the payload's size, so it is
    // reset before each call; otherwise a short payload would shrink the room for the next.
    for (PResult r; !mDone && (r = mNet->receive(buffer, length)) != PRNoPacket; length = sizeof buffer) {
        if (r == PROk) {
            if (length > 0) takePayload(buffer, length);
            continue;
        }
        // These results leave the connection standing, so the loop goes on and they are not
        // recorded as a reason to disconnect.
        if (r == PRFailed || r == PRIgnored || r == PRRecvBufferOverflow) continue;
        // The server gave the id of its accept to another client that proved first: ask again.
        if (r == static_cast<PResult>(kReasonIdTaken) && mRecord.datagrams == 0) {
            // Only a note for now: the restart waits for the disconnect event that follows. The
            // reason is not recorded, since the client is about to try again.
            mAskAgain = true;
            continue;
        }
        if (mAskAgain && r == PRDisconnect) {
            mAskAgain = false;
            // From here the next poll() is back in its connecting part. Transport and game
            // connection are renewed together, so no stream state of the refused connection
            // reaches the new one.
            mConnected = false;
            restartTransport();
            newGameConnection();
            return;
        }
        // The first reason stays: the server's own comes before the transport's general
        // PRDisconnect, which would otherwise replace it in the report.
        if (mRecord.disconnectReason < 0) mRecord.disconnectReason = static_cast<int>(r);
        // Other reasons do not end the client by themselves; it goes on until the transport
        // reports the disconnect or a timeout.
        if (r == PRDisconnect || r == PRTimeOut) {
            mDone = true;
            mEndedAt = now();
        }
    }
}

// The sections in id order; the download section has no reader here, so whatever follows it
// stays unread, and so does whatever follows a ghost section that cannot be read.
void JoiningClient::takePayload(const unsigned char* bytes, uint32_t length) {
    // Counted before anything is parsed, so the rates in the report include datagrams that turn
    // out to be unreadable.
    ++mRecord.datagrams;
    mRecord.bytes += length;
    mRecord.traffic.datagram(secondsConnected(), length);
    BitStream stream(kMaxPacketSize);
    if (!stream.loadReceived(bytes, length) || !mConnection->processReceivedPacket(stream)) return;
    const uint32_t mask = mConnection->getReceivedStatus().streamMask;
    for (int id = 0; id < mConnection->getStreamManagerCount(); ++id) {
        // One bit for each section present: a mask of 5 means that sections 0 and 2 follow and the
        // others are absent.
        if ((mask & (1u << id)) == 0) continue;
        if (id == SMGhosts) {
            const auto scores = [this](uint16_t object, const unsigned char* state, uint32_t bits,
                                       const float* reference) {
                // Each update record is offered to all the readers, as the section does not tell
                // them whose it is; they go by the object's id.
                mScores.read(object, state, bits, secondsConnected());
                mOwnPlayer.read(object, state, bits);
                mShots.read(object, state, bits);
                mKitsSent.read(object, state, bits);
                mPoints.read(object, state, bits, secondsConnected());
                if (mSoldier != nullptr) mSoldier->readRecord(object, state, bits, reference);
                // The own soldier's id goes along so that it is not listed among the others. It is
                // 0 as long as no control state of it was read.
                if (mSoldierGhosts != nullptr)
                    mSoldierGhosts->read(object, state, bits, reference, mSoldier != nullptr ? mSoldier->id() : 0,
                                         secondsConnected());
                if (mVehicles != nullptr) mVehicles->read(object, state, bits, reference, secondsConnected());
            };
            ControlReader control;
            if (mSoldier != nullptr)
                control = [this](uint16_t object, const float(&position)[3], uint32_t tick, const unsigned char* state,
                                 uint32_t bits) { mSoldier->read(object, position, tick, state, bits); };
            RemovalReader removal;
            if (mVehicles != nullptr)
                removal = [this](uint16_t object) { mVehicles->removed(object, secondsConnected()); };
            if (!readGhostSection(stream, mRecord.ghosts, scores, control, removal)) return;
            continue;
        }
        // The count shows in the record that the rest of such a datagram was given up.
        if (id == SMDownloads) {
            ++mRecord.skippedSections;
            return;
        }
        if (!mConnection->getStreamManager(id)->processReceivedPacket(stream)) return;
        if (id == SMGameEvents) {
            // Each event taken out belongs to this loop, which deletes it, so handle() must copy
            // what it wants to keep. The events are handled before the next section is read, so
            // later sections of the same datagram already find the objects they created.
            while (GameEvent* e = mConnection->getGameEventManager()->getNextRcvdEvent()) {
                handle(*e);
                delete e;
            }
        } else if (id == SMStrings) {
            while (GameEvent* e = mConnection->getStringManager()->getNextRcvdEvent()) {
                if (auto* line = dynamic_cast<StringManagerEvent*>(e)) mRecord.texts.line(*line);
                delete e;
            }
        }
    }
}

// The single source of time inside the class: with a clock in the options, the times recorded
// follow that clock and not the machine's.
SteadyClock::time_point JoiningClient::now() const {
    const vosk::zarn::Clock& clock = mOptions.clock != nullptr ? *mOptions.clock : vosk::zarn::monotonicClock();
    return SteadyClock::time_point(
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::nanoseconds(clock.nanoseconds())));
}

double JoiningClient::secondsConnected() const { return std::chrono::duration<double>(now() - mConnectedAt).count(); }

// A bare client stays silent here. The others queue their connection type first, then the player,
// then the checksums with the edition the server named; a negative team leaves the player out.
void JoiningClient::answerChallenge(int32_t edition) {
    if (bare()) return;
    GameEventManager* events = mConnection->getGameEventManager();
    events->addEvent(ConnectionTypeEvent(static_cast<uint8_t>(mOptions.connectionType)));
    for (int i = 0; i < (mOptions.twice ? 2 : 1); ++i) {
        // The player first: it is then part of the database that acceptance sends.
        if (team() >= 0) events->createPlayerRequest(mOptions.name + std::to_string(mIndex), team());
        events->addEvent(ClientCheckSumsEvent(0, 0, 0, edition));
    }
    if (mOptions.unrecognized) events->addEvent(SimulationEvent());
}

void JoiningClient::handle(GameEvent& event) {
    const int type = static_cast<int>(event.getType());
    // Noted before the switch, so event types without a case of their own appear in the report
    // too.
    mRecord.eventTypes.push_back(type);
    GameEventManager* events = mConnection->getGameEventManager();
    switch (type) {
        case GEModEdition: answerChallenge(as<ModEditionEvent>(event).edition); break;
        case GEServerInfoEvent: mRecord.mapId = as<ServerInfoEvent>(event).getMapId(); break;
        case GESetLevel:
            mRecord.levelPath = as<SetLevelEvent>(event).getLevelPath();
            mRecord.startup = as<SetLevelEvent>(event).getStartup();
            break;
        case GESessionId:
            mRecord.sessionId = as<SessionIdEvent>(event).getSessionId();
            // The mask depends on the session id, so this answer can be built only now. Applying
            // the same mask again gives the check back: with a check of 5 and a mask of 3, 6 is
            // sent, and 6 ^ 3 is 5.
            if (mOptions.levelCheck)
                events->addEvent(AckEvent(*mOptions.levelCheck ^ GameServer::levelCheckMaskOf(mRecord.sessionId)));
            break;
        case GEMap: mRecord.maps.emplace_back(as<MapEvent>(event).getMapName()); break;
        case GECreateObject: {
            ++mRecord.objects;
            const auto& e = as<CreateObjectEvent>(event);
            mRecord.created.push_back(std::to_string(e.objectId) + ":" + std::to_string(e.tId));
            if (e.hasTransform) mRecord.ghosts.placed[e.objectId] = {e.position.x, e.position.y, e.position.z};
            mShots.created(e.objectId, e.tId);
            mKitsSent.created(e.objectId, e.tId);
            if (mSoldier != nullptr) mSoldier->created(e.objectId, 1);
            if (mSoldierGhosts != nullptr) mSoldierGhosts->created(e.objectId, e.tId, 1);
            if (mVehicles != nullptr) mVehicles->created(e.objectId, e.tId, 1, secondsConnected());
            break;
        }
        case GECreateMultipleObjects: {
            const auto& e = as<CreateMultipleObjectsEvent>(event);
            mRecord.objects += e.numObjects;
            // A run is one entry: first id 100, template 7 and 3 objects give "100:7x3", which
            // stands for the ids 100 to 102.
            mRecord.createdRuns.push_back(std::to_string(e.objectId) + ":" + std::to_string(e.tId) + "x" +
                                          std::to_string(e.numObjects));
            mShots.created(e.objectId, e.tId, e.numObjects);
            mKitsSent.created(e.objectId, e.tId, e.numObjects);
            if (mSoldier != nullptr) mSoldier->created(e.objectId, e.numObjects);
            if (mSoldierGhosts != nullptr) mSoldierGhosts->created(e.objectId, e.tId, e.numObjects);
            if (mVehicles != nullptr) mVehicles->created(e.objectId, e.tId, e.numObjects, secondsConnected());
            break;
        }
        case GECreatePlayer: {
            const auto& e = as<CreatePlayerEvent>(event);
            mRecord.players.push_back({std::string(e.getName()), e.pId, e.remote, e.team, e.mDVId});
            mRecord.namedPlayers.push_back(e.pId);
            // The player that is not remote is this client's own. Its ids go to the action side
            // and to the reader of its records, and it alone is acknowledged.
            if (!e.remote) {
                // Kept at this moment, so the report can compare it with the player's id even
                // after the transport has gone.
                mRecord.acceptId = mNet->getConnectionId();
                mPlayer.setId(e.pId);
                mOwnPlayer.setNetworkId(e.netId);
                CreatePlayerAckEvent ack;
                ack.playerId = e.pId;
                events->addEvent(ack);
            }
            break;
        }
        case GEDatabaseComplete:
            mRecord.databaseComplete = true;
            mScores.setNetworkId(as<DataBaseCompleteEvent>(event).ScoreMngrID);
            events->addEvent(DatabaseCompleteAckEvent());
            break;
        case GEWelcomeMsg: mRecord.welcome.emplace_back(as<WelcomeMsgEvent>(event).getText()); break;
        case GEGameRules: {
            const auto& e = as<GameRulesEvent>(event);
            std::ostringstream rules;
            rules << e.externalViews << ',' << e.allowNoseCam << ',' << e.soldierFFRatio << ',' << e.ticketRatio << ','
                  << e.timeLimit << ',' << e.worldTime;
            mRecord.rules = rules.str();
            break;
        }
        case GESimulation:
            mRecord.ready = true;
            mRecord.traffic.readyAt = secondsConnected();
            // The playing status and this event may come in either order, so both cases try; the
            // request goes out with whichever completes the conditions.
            requestSpawnWhenPlaying();
            break;
        case GETimerSync: mRecord.traffic.timeSyncs.push_back(secondsConnected()); break;
        case GEGameStatus: {
            const auto& e = as<GameStatusEvent>(event);
            std::string status = std::to_string(e.Status);
            if (e.Status == GSRestartServer) status += ":" + std::string(e.getReconnectText());
            mRecord.statuses.push_back(status);
            requestSpawnWhenPlaying();
            break;
        }
        case GEScoreMsg: {
            const auto& e = as<ScoreMsgEvent>(event);
            // An alive notice cancels an earlier death, so a wait for a death after a respawn
            // needs a new death notice.
            if (e.scoreMsg == vosk::zarn::world::SMAlive) {
                mAlive.insert(e.playerId);
                mDead.erase(e.playerId);
            }
            if (e.scoreMsg == vosk::zarn::world::SMDeath || e.scoreMsg == vosk::zarn::world::SMDeathByEnemy)
                mDead.insert(e.playerId);
            mRecord.namedPlayers.push_back(e.playerId);
            // With a victim the message is also a kill: player 3 over player 5 is listed as "3>5",
            // and both count as named for the wire fault check.
            if (e.hasVictim()) {
                mKills.push_back(std::to_string(e.playerId) + ">" + std::to_string(e.otherPlayerId));
                mRecord.namedPlayers.push_back(e.otherPlayerId);
            }
            if (e.scoreMsg != vosk::zarn::world::SMAlive) {
                std::string message = std::to_string(int(e.scoreMsg)) + ":" + std::to_string(e.playerId);
                if (e.hasVictim())
                    message += ":" + std::to_string(e.otherPlayerId) + ":" + std::to_string(e.templateId);
                mScoreMessages.push_back(message);
            }
            break;
        }
        case GEHitFromPos: {
            const auto& e = as<HitFromPosEvent>(event);
            mHits.push_back(std::to_string(e.sector) + ":" + std::to_string(e.intensity));
            break;
        }
        default: {
            // Renames and team changes name a player too.
            const size_t renamed = mRecord.texts.names.size(), moved = mRecord.texts.teams.size();
            // Whether the event named a player shows only in the lists growing, which is why their
            // sizes were taken before the call.
            mRecord.texts.event(event);
            if (mRecord.texts.names.size() > renamed) mRecord.namedPlayers.push_back(mRecord.texts.names.back().first);
            if (mRecord.texts.teams.size() > moved) mRecord.namedPlayers.push_back(mRecord.texts.teams.back().first);
            break;
        }
    }
}

// Has no effect before the connection stands, so it may be called again until it takes hold; after
// that further calls change nothing. The first requests go out at once, without waiting for the
// next poll().
void JoiningClient::sendRequests() {
    if (mRequestsStarted || !mConnected || mDone) return;
    mRequestsStarted = true;
    continueRequests(now());
}

// The list is shared by all clients, so entries left for others do not count.
bool JoiningClient::requestsPending() const {
    if (mDone) return false;
    for (size_t i = mNextRequest; i < mOptions.requests.size(); ++i)
        if (mOptions.requests[i].client == mIndex) return true;
    return false;
}

// Goes through the requests until one has to wait, then returns; mNextRequest and mRepeatsSent
// hold the place for the next pass.
void JoiningClient::continueRequests(SteadyClock::time_point now) {
    if (!mRequestsStarted || now < mRequestsAt) return;
    // Looked up anew at each pass, as players keep arriving: `own` is the client's own player,
    // `other` the first remote one in the order of arrival, and -1 stands for not known yet.
    int own = -1, other = -1;
    for (const JoinRecord::Player& p : mRecord.players) {
        if (!p.remote) own = p.id;
        if (p.remote && other < 0) other = p.id;
    }
    const auto idOfName = [this](const std::string& name) {
        for (const JoinRecord::Player& p : mRecord.players)
            if (p.name == name) return p.id;
        return -1;
    };
    for (; mNextRequest < mOptions.requests.size(); ++mNextRequest) {
        const ClientRequest& request = mOptions.requests[mNextRequest];
        if (request.client != mIndex) continue;
        const int player = resolvePlayer(request.player, own, other, idOfName);
        if (request.kind == ClientRequest::Wait) {
            mRequestsAt =
                now + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(request.seconds));
            // Moved past the wait before returning; otherwise the next pass would start the same
            // wait again, without end.
            ++mNextRequest;
            return;
        }
        if (request.kind == ClientRequest::Input) {
            mHeldInput = vosk::zarn::io::PlayerInput();
            std::string sent = "input:";
            for (const auto& [control, value] : request.controls) {
                mHeldInput.set(control, value);
                // 6 is the length of "input:", so the first control gets no comma before it.
                if (sent.size() > 6) sent += ',';
                sent += vosk::zarn::io::playerInputConstantName(control) + ("=" + shortNumber(value));
            }
            // Counted in actions, not in time: a client that falls behind still holds the
            // controls for as many of the server's steps.
            mHeldActions = std::lround(request.seconds * kActionsPerSecond);
            // Held for 1.5 seconds, the controls last 45 actions, and the requests stand still
            // until send() has used up the last one and sets a real time. A time that rounds to no
            // action, such as 0.01 seconds, lets the next request follow at the next pass.
            mRequestsAt = mHeldActions > 0 ? SteadyClock::time_point::max() : now;
            mRecord.texts.sent.push_back(sent + ":" + shortNumber(request.seconds));
            ++mNextRequest;
            return;
        }
        if (request.kind == ClientRequest::ConnectAgain) {
            // Built by hand and put straight on the open socket, past the transport, so the
            // client's own connection state does not change. The report names it whether or not
            // there was a socket.
            unsigned char p[kConnectRequestSize];
            buildConnectRequest(p, GameServer::kProtocolVersion, "", "");
            if (vosk::network::ISocket* socket = mNet->getSocket()) socket->send(p, kConnectRequestSize);
            mRecord.texts.sent.push_back("connect-again");
            continue;
        }
        if (request.kind == ClientRequest::WaitFile) {
            // With the error code the check does not throw: a path that cannot be examined counts
            // as a missing file and is looked for again.
            std::error_code unreadable;
            if (!std::filesystem::exists(request.text, unreadable)) {
                mRequestsAt = now + kFileLook;
                return;
            }
            continue;
        }
        if (request.kind == ClientRequest::WaitAlive || request.kind == ClientRequest::WaitDead) {
            // Only a datagram can bring the notice: this request again at the next pass, which
            // the next datagram or action starts.
            mAwaitingNotice = (request.kind == ClientRequest::WaitAlive ? mAlive : mDead).count(player) == 0;
            if (mAwaitingNotice) return;
            continue;
        }
        // A repeated request goes a few times at each pass, so that the client's own queue keeps
        // within its bound; the next request waits for the last of them.
        const long burst = std::min<long>(request.repeat - mRepeatsSent, kRepeatsPerPass);
        // The report names a repeated request once.
        const size_t named = mRecord.texts.sent.size() + (mRepeatsSent == 0 ? 1 : 0);
        // A repeat of 20 takes three passes of 8, 8 and 4, with mRepeatsSent at 8, 16 and then 20.
        for (long i = 0; i < burst; ++i) sendRequest(*mConnection, request, player, own, mRecord.texts);
        // Cuts off the entries the repeats added: the first pass keeps one, later passes keep none
        // of theirs.
        if (mRecord.texts.sent.size() > named) mRecord.texts.sent.resize(named);
        mRepeatsSent += burst;
        // mNextRequest is not advanced here, so the next pass takes up the same request where it
        // stopped.
        if (mRepeatsSent < request.repeat) return;
        mRepeatsSent = 0;
    }
}

// Sends at most one spawn request per client, and only when it is ready and the latest status is
// playing; an earlier playing status that another has followed is not enough. Group 0 means no
// request.
void JoiningClient::requestSpawnWhenPlaying() {
    if (mOptions.spawnGroup == 0 || mRecord.spawnRequested || !mRecord.ready || mRecord.statuses.empty() ||
        mRecord.statuses.back() != std::to_string(GSPlaying))
        return;
    SpawnRequestEvent request;
    request.spawngroup = static_cast<uint8_t>(mOptions.spawnGroup);
    request.kit = static_cast<uint8_t>(mOptions.kit);
    mConnection->getGameEventManager()->addEvent(request);
    mRecord.spawnRequested = true;
}

void JoiningClient::send(SteadyClock::time_point now) {
    if (now < mNextAction) return;
    PlayerAction action = PlayerAction::neutral();
    // Without held controls a neutral action still goes out, so the server gets a steady stream of
    // actions with rising ticks.
    if (mHeldActions > 0) {
        action = PlayerAction(mHeldInput);
        // The next request waits one more period, so that the last held action has its full step
        // before anything changes.
        if (--mHeldActions == 0) mRequestsAt = now + kActionPeriod;
    }
    action.tick = mTick++;
    mConnection->getPlayerActionManager()->add(action);
    // Counted on from the due time, not from now, so small delays do not add up: due at 100 ms and
    // sent at 105, the next is due at about 133.
    mNextAction += kActionPeriod;
    if (mNextAction < now) mNextAction = now + kActionPeriod;  // late: no burst to catch up
    if (!mConnection->transmitMsgs()) return;
    if (mConnection->hasPacketToSend()) {
        // The connection must learn what became of its packet: taken, not taken because the buffer
        // is full, or refused for another reason. The full mark stays until a later packet is
        // accepted.
        const PResult r = mNet->bufferPacket(&mConnection->getOutStream(), 0);
        if (r == PROk)
            mConnection->setSendBufferFull(false);
        else if (r == PRSendBufferOverflow)
            mConnection->setSendBufferFull(true);
        else
            mConnection->packetRefused();
    }
    mNet->send();
}

// With own player 3 and accept 4, each event that names 3 or 4 is a fault, while one that names 5
// is none, as both readings call it another's.
std::string JoiningClient::ownPlayerFields() const {
    const JoinRecord& r = mRecord;
    // Without a creation event for its own player, the id of the live connection stands in, and -1
    // if there is none.
    const int accepted = r.acceptId >= 0 ? r.acceptId : (mConnected && mNet != nullptr ? mNet->getConnectionId() : -1);
    int own = -1;
    for (const JoinRecord::Player& p : r.players)
        if (!p.remote) own = p.id;
    // An event is a wire fault where the two readings of "its own player" part: the creation flag
    // names one player, the accept's id another.
    const auto faults = std::count_if(r.namedPlayers.begin(), r.namedPlayers.end(),
                                      [&](int id) { return (id == own) != (id == accepted); });
    std::ostringstream fields;
    fields << " | accept " << (accepted >= 0 ? std::to_string(accepted) : std::string("none")) << " | own "
           << (own >= 0 ? std::to_string(own) : std::string("none")) << " | wire faults " << faults;
    return fields.str();
}

std::string JoiningClient::reportLine(SteadyClock::time_point now) const {
    // An unset end time means the client is still running, so its rates are taken up to `now`.
    const SteadyClock::time_point end = mEndedAt != SteadyClock::time_point{} ? mEndedAt : now;
    const double seconds = mConnected ? std::chrono::duration<double>(end - mConnectedAt).count() : 0.0;
    const JoinRecord& r = mRecord;
    std::ostringstream line;
    line << "client " << mIndex << " | events";
    for (int type : r.eventTypes) line << ' ' << type;
    line << " | level " << r.levelPath << " | mode " << r.startup << " | session " << r.sessionId << " | map id "
         << r.mapId << " | maps";
    for (const std::string& map : r.maps) line << ' ' << map;
    line << " | objects " << r.objects << " | players";
    for (const JoinRecord::Player& p : r.players)
        line << ' ' << p.name << ':' << p.id << (p.remote ? ":remote" : ":own");
    line << " | welcome";
    for (const std::string& text : r.welcome) line << " \"" << text << '"';
    line << " | rules " << r.rules << " | ready " << (r.ready ? "yes" : "no") << " | status";
    for (const std::string& status : r.statuses) line << ' ' << status;
    line << " | spawn request " << (r.spawnRequested ? "sent" : "none") << mScores.reportField() << mScores.timesField()
         << mPoints.reportField() << " | disconnect ";
    if (mGaveUp)
        line << "never connected";
    else if (r.disconnectReason < 0)
        line << "none";
    else
        line << r.disconnectReason;
    // Avoids a division by zero for a client that never connected; its rates are then its plain
    // totals.
    const double span = seconds > 0.0 ? seconds : 1.0;
    line << " | datagrams/s " << static_cast<double>(r.datagrams) / span << " | bytes/s "
         << static_cast<double>(r.bytes) / span;
    line << ghostReportFields(r.ghosts, r.traffic) << r.texts.reportFields() << mOwnPlayer.reportField();
    line << " | created";
    for (const std::string& object : r.created) line << ' ' << object;
    line << " | runs";
    for (const std::string& run : r.createdRuns) line << ' ' << run;
    line << " | kills";
    for (const std::string& kill : mKills) line << ' ' << kill;
    line << " | hits";
    for (const std::string& hit : mHits) line << ' ' << hit;
    line << " | scores";
    for (const std::string& message : mScoreMessages) line << ' ' << message;
    line << mKitsSent.reportField() << mShots.reportField()
         << (mSoldier != nullptr ? mSoldier->reportField() : std::string(" | soldier"));
    // These fields are left out altogether without their readers, while the soldier field above is
    // written even when empty.
    if (mSoldierGhosts != nullptr)
        line << mSoldierGhosts->reportField() << mSoldierGhosts->healthField() << mSoldierGhosts->trackField();
    if (mVehicles != nullptr) line << mVehicles->reportField();
    line << " | playerteams";
    for (const JoinRecord::Player& p : r.players) line << ' ' << p.id << ":t" << p.team << "/v" << p.soldier;
    line << ownPlayerFields();
    if (mOptions.pings > 0) {
        const SWConnection* c = mNet != nullptr ? mNet->getConnection() : nullptr;
        const long answered =
            c != nullptr && mPingsSent > 0 ? static_cast<long>(c->mRoundTripCount - mRoundTripsBefore) : 0;
        // A ping sent before the counting began may be answered after it, so the answers are held
        // to the number sent.
        line << " | pings " << mPingsSent << " | answered " << std::min(answered, mPingsSent);
        // Of the data datagrams sent since, those the server told the fate of, and those it received.
        const uint32_t told = c != nullptr && mPingsSent > 0 ? c->mNumConfirmed - mConfirmedBefore : 0;
        const uint32_t lost = c != nullptr && mPingsSent > 0 ? c->mNumNotifiedLost - mNotifiedLostBefore : 0;
        // The confirmed count includes the lost ones: 120 told and 5 lost leave 115 kept. The
        // minimum keeps the unsigned subtraction from wrapping round.
        line << " | data " << told << " | kept " << told - std::min(lost, told);
    }
    return line.str();
}

}  // namespace korrin_test
