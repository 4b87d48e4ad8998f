// The wire forms, limits, log lines and confirmations of the player, vehicle, object, score,
// status and match events, and the game-event manager's operations that build them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TestGame.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "REZudizUruruz/EventFields.h"
#include "REZudizUruruz/GameEventMaker.h"
#include "REZudizUruruz/GameEventManager.h"
#include "REZudizUruruz/IGameNetworked.h"
#include "RERiruVodOrez/Base/Game.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "support/TestPlayerRecord.h"
#include "REZudizUruruz/MatchEvents.h"
#include "REZudizUruruz/ObjectEvents.h"
#include "REZudizUruruz/PlayerEvents.h"
#include "REZudizUruruz/ScoreEvents.h"
#include "TestEvents.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "engine/world-networkable/NetworkableBase.h"
#include "support/NullGameServer.h"

using namespace vosk::qv;
using namespace korrintest;
using vosk::zarn::Vec3;
using vosk::zarn::io::BitStream;
namespace world = vosk::zarn::world;

namespace {

// The whole field is taken, zeros and the bytes after them included, so two names that read the
// same but differ behind the terminator still compare as different. The size must not exceed the
// field's array.
std::string fieldText(const char* field, size_t size) { return std::string(field, size); }

// Floats print with the stream's default six significant digits, so a difference beyond those does
// not show. The sign of zero does: -0.0f prints as "-0" and 0.0f as "0".
std::string vec(const Vec3& v) {
    std::ostringstream o;
    o << v.x << ',' << v.y << ',' << v.z;
    return o.str();
}

// Every field of an event as text, so that two events compare whole.
std::string describeWorldEvent(const StreamableEvent& event) {
    // The type number comes first because several classes share a branch below. SetVehicleEvent
    // and SetDefaultVehicleEvent both match PlayerVehicleEvent, and the three stats events match
    // StatsEvent, so only this number tells them apart. Small integer fields go through int() so
    // that they print as numbers and not as characters. A class that no branch matches is
    // described by its type and "unknown class", so a new event needs its own branch before its
    // fields are compared.
    std::ostringstream o;
    o << int(event.getType()) << '|';
    if (auto* e = dynamic_cast<const CreatePlayerEvent*>(&event))
        o << int(e->team) << '|' << int(e->sg) << '|' << e->remote << '|' << fieldText(e->Name, 32) << '|'
          << int(e->pId) << '|' << e->netId << '|' << e->mDVId << '|' << e->mCId << '|' << e->KitId << '|'
          << e->isAIPlayer;
    else if (auto* e = dynamic_cast<const DestroyPlayerEvent*>(&event))
        o << int(e->pId);
    else if (auto* e = dynamic_cast<const CreatePlayerAckEvent*>(&event))
        o << int(e->playerId);
    else if (auto* e = dynamic_cast<const SpawnRequestEvent*>(&event))
        o << int(e->spawngroup) << '|' << int(e->kit);
    else if (auto* e = dynamic_cast<const PlayerVehicleEvent*>(&event))
        o << int(e->pId) << '|' << e->mVehicleId;
    else if (auto* e = dynamic_cast<const ExitVehicleEvent*>(&event))
        o << int(e->pId) << '|' << e->ExitPlayer;
    else if (auto* e = dynamic_cast<const HandlePickupEvent*>(&event))
        o << int(e->pId) << '|' << e->netId;
    else if (auto* e = dynamic_cast<const RadioMessageEvent*>(&event))
        o << e->MessageType << '|' << e->broadcast << '|' << int(e->PlayerID);
    else if (auto* e = dynamic_cast<const CreateObjectEvent*>(&event))
        o << e->tId << '|' << e->objectId << '|' << e->hasTransform << '|' << vec(e->position) << '|'
          << vec(e->rotation);
    else if (auto* e = dynamic_cast<const CreateMultipleObjectsEvent*>(&event))
        o << e->tId << '|' << e->objectId << '|' << e->numObjects;
    else if (auto* e = dynamic_cast<const DestroyObjectEvent*>(&event))
        o << e->objectId;
    else if (auto* e = dynamic_cast<const ScoreMsgEvent*>(&event))
        o << int(e->scoreMsg) << '|' << int(e->playerId) << '|' << int(e->otherPlayerId) << '|' << e->templateId << '|'
          << e->extra;
    else if (auto* e = dynamic_cast<const GameStatusEvent*>(&event))
        o << int(e->Status) << '|' << fieldText(e->reconnectText, 5);
    else if (auto* e = dynamic_cast<const ControlPointCapturedEvent*>(&event))
        o << int(e->firstValue) << '|' << int(e->secondValue);
    else if (auto* e = dynamic_cast<const StatsEvent*>(&event)) {
        o << int(e->lastIndex) << '|' << int(e->playerId);
        // All entries are printed, not just those up to lastIndex, so an entry lost behind that
        // index changes the text too.
        for (int i = 0; i < StatsEvent::kEntries; ++i) o << '|' << e->statIds[i] << ':' << e->statCounts[i];
    } else if (auto* e = dynamic_cast<const FlagHolderEvent*>(&event))
        o << e->holdsFlag << '|' << int(e->playerId);
    else if (auto* e = dynamic_cast<const TriggerObjectSpawnerEvent*>(&event))
        o << e->spawnerId;
    else if (auto* e = dynamic_cast<const HitFromPosEvent*>(&event))
        o << int(e->sector) << '|' << int(e->intensity);
    else if (auto* e = dynamic_cast<const ResetMapEvent*>(&event))
        o << e->networkId;
    else if (auto* e = dynamic_cast<const ReqScoutCameraEvent*>(&event))
        o << int(e->playerId) << '|' << e->cameraId;
    else if (auto* e = dynamic_cast<const SpecialGameEvent*>(&event))
        o << int(e->type);
    else if (dynamic_cast<const SuicideEvent*>(&event))
        o << "-";
    else if (auto* e = dynamic_cast<const SimulationEvent*>(&event))
        o << e->simulate << '|' << e->worldTime;
    else if (auto* e = dynamic_cast<const DebugEvent*>(&event))
        o << e->number;
    else
        o << "unknown class";
    return o.str();
}

// E cannot be deduced from a lambda passed as a std::function, so callers name it:
// makeFilled<DebugEvent>(...). The event comes back as a raw pointer that the caller takes over.
template <class E>
E* makeFilled(const std::function<void(E&)>& fill) {
    setUpTestEvents();
    auto* e = new E();
    fill(*e);
    return e;
}

// Returns the event itself so that a caller can change one field in the same expression, as the
// table does with fillStats(e).lastIndex = 0.
StatsEvent& fillStats(StatsEvent& e) {
    e.lastIndex = 9;
    e.playerId = 200;
    for (int i = 0; i < StatsEvent::kEntries; ++i) {
        // Entry 3 gets the id -1 to carry a negative number through the stream; the others differ
        // from each other, for example 1000 for entry 0 and 1148 for entry 4.
        e.statIds[i] = i == 3 ? -1 : 1000 + 37 * i;
        // The counts run down from 65535, the top of the 16-bit range, so a signed or narrower
        // field would change them.
        e.statCounts[i] = static_cast<uint16_t>(65535 - i);
    }
    return e;
}

// The stream after an event's type, to read its fields one by one.
std::unique_ptr<BitStream> fieldsOf(StreamableEvent& e, uint32_t* bits = nullptr) {
    Written w = write(e);
    // The count covers the whole event, the type included: an ExitVehicleEvent gives 16, made of 7
    // type bits, 1 flag and 8 bits of player id.
    if (bits) *bits = w.bits;
    auto s = w.reader();
    // The type has to be consumed here, otherwise the caller's first read would return type bits
    // instead of the first field.
    s->readUInt(kGameEventTypeBits);
    return s;
}

// A networked game that records what the game events confirm.
class RecordingGame : public korrin_test::TestGame,
                      public NullNetworked<IGameNetworked>,
                      public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    std::string getGameLevelPath() const override { return std::string(); }
    // The game has several base classes, so each interface lies at its own place within the
    // object. The static_cast picks the matching base pointer; returning the object's own address
    // for both ids would be wrong. An id other than these two gives null, and no reference is
    // added for the caller. The const_cast is needed because the method is const but hands out a
    // mutable interface.
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<RecordingGame*>(this);
        if (iid == IID_IGame) return static_cast<IGame*>(self);
        if (iid == IID_IGameNetworked) return static_cast<IGameNetworked*>(self);
        return nullptr;
    }
    // Calls are kept in the order they come in, repeats included, so a test can check both the
    // order and that nothing is confirmed twice.
    void confirmGhost(int connectionId, uint16_t networkId) override { ghosts.emplace_back(connectionId, networkId); }
    void confirmReset(int connectionId) override { resets.push_back(connectionId); }

    std::vector<std::pair<int, uint16_t>> ghosts;
    std::vector<int> resets;
};

// Installs the game as the global one while it lives.
struct GameScope {
    RecordingGame game;
    // The old global is stored by the member initialiser, which runs before the constructor's body
    // replaces it. The destructor puts it back also when an ASSERT leaves the test early, which
    // matters because the installed game is a member and dies with this object.
    IGame* saved = vosk::qv::game;
    GameScope() { vosk::qv::game = &game; }
    ~GameScope() { vosk::qv::game = saved; }
};

ManagerPtr<GameEventManager> makeManager(int connectionId) {
    setUpTestEvents();
    ManagerPtr<GameEventManager> m(new GameEventManager());
    // This id is what later turns up as the connection in the confirmations, so tests with two
    // ends give each manager a different one.
    m->setConnectionId(connectionId);
    return m;
}

// Takes every queued event out of the manager through its stream, as a client receives them.
std::vector<std::unique_ptr<StreamableEvent>> sendAll(GameEventManager& sender) {
    // The receiver is a manager of its own, so the returned events have been through the wire and
    // carry its limits: a team of 9 comes back as 1.
    auto receiver = makeManager(9);
    std::vector<std::unique_ptr<StreamableEvent>> out;
    // The limit of 20 packets keeps a queue that never drains from hanging the test; what is left
    // then is simply missing from the result.
    for (int i = 0; i < 20 && sender.getSendQueueSize() > 0; ++i) {
        BitStream s(1400);
        PacketStatus status;
        // A transmit that writes nothing ends the loop, since there is no packet to confirm or to
        // read.
        if (sender.transmit(s, status, 250) == 0) break;
        bool delivered = true;
        // The packet is confirmed as delivered right away, so its events are not waiting for a
        // verdict when the next packet is built.
        sender.handlePacketStatus(status, delivered);
        BitStream in(1400);
        // The bytes go into a second stream, so reading starts at the front and does not depend on
        // the writing position of the first.
        in.loadReceived(s.getData(), s.getByteSize());
        EXPECT_TRUE(receiver->processReceivedPacket(in));
    }
    while (GameEvent* e = receiver->getNextRcvdEvent()) out.emplace_back(static_cast<StreamableEvent*>(e));
    // Each event taken from the receiver now belongs to the vector and is deleted with it.
    return out;
}

}  // namespace

// Each row holds a name, a factory and the event's size in bits, the 7 bits of the type included.
// A row without fields, like SuicideEvent, is therefore 7 bits. Changing a field's width changes
// the last number of its row.
TEST(WorldEvents, EveryEventTravelsWithEachFieldAndItsBitCount) {
    Capture capture;
    const std::vector<RoundTrip> table = {
        {"CreatePlayerEvent",
         [] {
             // The 344 bits are 7 for the type, 3 team, 4 spawn group, 1 remote, 8 player id, four
             // ids of 16, 1 AI flag and 32 bytes of name: 88 + 256. The ids include values above
             // 32767 and the player id is above 127, so a signed field would spoil them.
             return makeFilled<CreatePlayerEvent>([](auto& e) {
                 e.team = 2;
                 e.sg = 13;
                 e.remote = true;
                 eventfields::setText(e.Name, 32, "Sergeant Rock");
                 e.pId = 201;
                 e.netId = 0xFEDC;
                 e.mDVId = 0x1234;
                 e.mCId = 65535;
                 e.KitId = 77;
                 e.isAIPlayer = true;
             });
         },
         344},
        {"DestroyPlayerEvent", [] { return makeFilled<DestroyPlayerEvent>([](auto& e) { e.pId = 250; }); }, 15},
        {"CreatePlayerAckEvent", [] { return makeFilled<CreatePlayerAckEvent>([](auto& e) { e.playerId = 129; }); },
         15},
        {"SpawnRequestEvent",
         [] {
             return makeFilled<SpawnRequestEvent>([](auto& e) {
                 e.spawngroup = 17;
                 e.kit = 255;
             });
         },
         23},
        {"SetVehicleEvent",
         [] {
             return makeFilled<SetVehicleEvent>([](auto& e) {
                 e.pId = 3;
                 e.mVehicleId = 0xABCD;
             });
         },
         31},
        {"SetDefaultVehicleEvent",
         [] {
             return makeFilled<SetDefaultVehicleEvent>([](auto& e) {
                 e.pId = 4;
                 e.mVehicleId = 0x8001;
             });
         },
         31},
        {"ExitVehicleEvent", [] { return new ExitVehicleEvent(5, true); }, 16},
        {"HandlePickupEvent",
         [] {
             return makeFilled<HandlePickupEvent>([](auto& e) {
                 e.pId = 6;
                 e.netId = 4097;
             });
         },
         31},
        {"RadioMessageEvent",
         [] {
             // 7 type bits, 16 for the message type, 1 for the flag and 8 for the player make 32.
             // A message type of 40000 needs all sixteen bits.
             return makeFilled<RadioMessageEvent>([](auto& e) {
                 e.MessageType = 40000;
                 e.broadcast = true;
                 e.PlayerID = 3;
             });
         },
         32},
        {"CreateObjectEvent",
         [] {
             // With the transform the event takes 7 + 32 + 16 + 1 bits and six floats of 32, 248
             // in all. The floats include a fraction that binary cannot hold exactly and a
             // negative zero, so they must travel as they are and not rounded to steps.
             return makeFilled<CreateObjectEvent>([](auto& e) {
                 e.tId = 0xDEADBEEF;
                 e.objectId = 513;
                 e.hasTransform = true;
                 e.position = Vec3(-12.5f, 1e6f, 0.1f);
                 e.rotation = Vec3(180.0f, -179.5f, -0.0f);
             });
         },
         248},
        {"CreateMultipleObjectsEvent",
         [] {
             // 7 + 32 + 16 + 4 = 59 bits. The count of 15 is the largest that the four bits hold.
             return makeFilled<CreateMultipleObjectsEvent>([](auto& e) {
                 e.tId = 70000;
                 e.objectId = 65530;
                 e.numObjects = 15;
             });
         },
         59},
        {"DestroyObjectEvent", [] { return makeFilled<DestroyObjectEvent>([](auto& e) { e.objectId = 40001; }); }, 23},
        {"ScoreMsgEvent",
         [] {
             return makeFilled<ScoreMsgEvent>([](auto& e) {
                 // A team kill is one of the two messages that carry the other player, the
                 // template and the extra value, so this row checks the long form: 7 + 4 + 8 + 8 +
                 // 32 + 8 = 67 bits.
                 e.scoreMsg = world::SMTeamKill;
                 e.playerId = 7;
                 e.otherPlayerId = 8;
                 e.templateId = -2;
                 e.extra = 200;
             });
         },
         67},
        {"GameStatusEvent", [] { return new GameStatusEvent(GSRestartServer, "a9Z!"); }, 55},
        {"ControlPointCapturedEvent",
         [] {
             return makeFilled<ControlPointCapturedEvent>([](auto& e) {
                 e.firstValue = 1;
                 e.secondValue = 254;
             });
         },
         23},
        {"StatsKillsEvent", [] { return makeFilled<StatsKillsEvent>([](auto& e) { fillStats(e); }); }, 503},
        {"StatsShotsEvent", [] { return makeFilled<StatsShotsEvent>([](auto& e) { fillStats(e).lastIndex = 0; }); },
         503},
        {"StatsHitsEvent", [] { return makeFilled<StatsHitsEvent>([](auto& e) { fillStats(e).playerId = 1; }); }, 503},
        {"FlagHolderEvent",
         [] {
             return makeFilled<FlagHolderEvent>([](auto& e) {
                 e.holdsFlag = true;
                 e.playerId = 99;
             });
         },
         16},
        {"TriggerObjectSpawnerEvent",
         [] { return makeFilled<TriggerObjectSpawnerEvent>([](auto& e) { e.spawnerId = 201; }); }, 15},
        {"HitFromPosEvent", [] { return new HitFromPosEvent(7, 191); }, 18},
        {"ResetMapEvent", [] { return makeFilled<ResetMapEvent>([](auto& e) { e.networkId = 0x80000001u; }); }, 39},
        {"ReqScoutCameraEvent",
         [] {
             return makeFilled<ReqScoutCameraEvent>([](auto& e) {
                 e.playerId = 12;
                 e.cameraId = 999;
             });
         },
         31},
        {"SpecialGameEvent", [] { return new SpecialGameEvent(SGETeamKillPunished); }, 9},
        {"SuicideEvent", [] { return new SuicideEvent(); }, 7},
        {"DatabaseCompleteAckEvent", [] { return new DatabaseCompleteAckEvent(); }, 7},
        {"SimulationEvent",
         [] {
             return makeFilled<SimulationEvent>([](auto& e) {
                 // One bit for the flag and 32 for the time, after the 7 of the type, make 40.
                 e.simulate = true;
                 e.worldTime = 1234.5f;
             });
         },
         40},
        {"DebugEvent", [] { return new DebugEvent(-1073741824); }, 39},
    };
    // Guards the table itself: a row that is dropped or added by accident fails here even if the
    // remaining rows pass.
    EXPECT_EQ(table.size(), 28u);
    expectRoundTrips(table, describeWorldEvent);
    // No row may log anything. A value outside its field's range, which writes a warning, would
    // therefore show here.
    EXPECT_EQ(capture.text(), "");
}

TEST(WorldEvents, TheCatalogueHoldsExactlyTheFortySevenTypes) {
    setUpTestEvents();
    const std::set<int> expected = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18,
                                    19, 20, 21, 22, 23, 24, 25, 26, 30, 35, 36, 37, 38, 39, 41, 42,
                                    47, 48, 49, 50, 51, 52, 53, 54, 55, 57, 58, 59, 60, 61, 62};
    // A set swallows duplicates, so a number typed twice in the list above would leave it short.
    // This stops the test before a faulty list is compared with the registered types.
    ASSERT_EQ(expected.size(), 47u);
    std::set<int> registered;
    // All numbers from 0 to 63 are asked for, not just the expected ones, so a type registered
    // without being listed is found as well.
    for (int type = 0; type < 64; ++type) {
        if (type == kNumberType || type == kRangedType) continue;  // the tests' own
        GameEventMaker* maker = GameEvent::getEventMaker(static_cast<GameEventType>(type));
        if (maker == nullptr) continue;
        registered.insert(type);
        std::unique_ptr<StreamableEvent> e(maker->createEvent());
        // A maker filed under the wrong number would build an event of another type, which the
        // comparison of the numbers alone would not notice.
        EXPECT_EQ(e->getType(), type);
    }
    EXPECT_EQ(registered, expected);
}

// The exact bits the events' layouts spell out, where they differ from the order in memory.
TEST(WorldEvents, FieldsTravelInTheirWireOrder) {
    setUpTestEvents();
    uint32_t bits = 0;

    ExitVehicleEvent exit(5, true);
    auto s = fieldsOf(exit, &bits);
    EXPECT_EQ(bits, 16u);
    // The type fills the low seven bits of the first byte; the top bit already belongs to the
    // first field, here the exit flag.
    EXPECT_EQ(write(exit).bytes[0] & 0x7F, 11);
    EXPECT_EQ(s->readUInt(1), 1u);
    EXPECT_EQ(s->readUInt(8), 5u);

    FlagHolderEvent drop;
    drop.playerId = 9;
    s = fieldsOf(drop);
    // The flag travels before the player, and an event that never set it sends 0.
    EXPECT_EQ(s->readUInt(1), 0u);
    EXPECT_EQ(s->readUInt(8), 9u);

    DebugEvent debug(-5);
    s = fieldsOf(debug, &bits);
    EXPECT_EQ(bits, 39u);
    // A negative number travels as a sign bit and its magnitude, not in two's complement: -5 is a
    // 1 followed by 5 in 31 bits.
    EXPECT_EQ(s->readUInt(1), 1u);  // sign
    EXPECT_EQ(s->readUInt(31), 5u);

    // The name last, its whole field; team 9 and spawn group 17 keep their low 3 and 4 bits.
    CreatePlayerEvent player;
    player.team = 9;
    player.sg = 17;
    player.pId = 42;
    player.isAIPlayer = true;
    eventfields::setText(player.Name, 32, "ab");
    s = fieldsOf(player);
    // 9 is 1001 in binary and its low three bits are 001; 17 is 10001 and its low four bits are
    // 0001. Both therefore read as 1.
    EXPECT_EQ(s->readUInt(3), 1u);
    EXPECT_EQ(s->readUInt(4), 1u);
    EXPECT_EQ(s->readUInt(1), 0u);
    EXPECT_EQ(s->readUInt(8), 42u);
    // The network id and the ids of the vehicle, the camera and the kit were not set and travel as
    // zeros. They still have to be read, or the AI flag after them would be taken from the wrong
    // place.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->readUInt(16), 0u);
    EXPECT_EQ(s->readUInt(1), 1u);
    EXPECT_EQ(s->readUInt(8), uint32_t('a'));
    EXPECT_EQ(s->readUInt(8), uint32_t('b'));
    // Reading through the event has to agree with the single reads above, so the cut values 1 and
    // 1 arrive and not 9 and 17.
    auto back = readBack(write(player));
    auto* p = static_cast<CreatePlayerEvent*>(back.get());
    EXPECT_EQ(p->team, 1);
    EXPECT_EQ(p->sg, 1);
    EXPECT_EQ(p->getName(), "ab");

    // Set and default vehicle differ only in their type.
    SetVehicleEvent vehicle;
    SetDefaultVehicleEvent defaultVehicle;
    vehicle.pId = defaultVehicle.pId = 3;
    vehicle.mVehicleId = defaultVehicle.mVehicleId = 0x4321;
    auto a = write(vehicle).bytes, b = write(defaultVehicle).bytes;
    EXPECT_EQ(a[0] & 0x7F, 10);
    EXPECT_EQ(b[0] & 0x7F, 9);
    // Only the seven type bits are cleared. Bit 7 is the lowest bit of the player id and stays in
    // the comparison.
    a[0] &= 0x80;
    b[0] &= 0x80;
    EXPECT_EQ(a, b);

    // Fields wider than the wire keep their low bits.
    TriggerObjectSpawnerEvent spawner;
    // 0x1FF needs nine bits and the field has eight, so 0xFF arrives. The special event's 6,
    // binary 110, keeps two bits and arrives as 2. Neither write is refused, unlike the ranged
    // values in ValuesBeyondTheirFieldFailTheEvent.
    spawner.spawnerId = 0x1FF;
    SpecialGameEvent special(static_cast<SpecialGameEventType>(6));
    EXPECT_EQ(static_cast<TriggerObjectSpawnerEvent*>(readBack(write(spawner)).get())->spawnerId, 0xFFu);
    EXPECT_EQ(static_cast<SpecialGameEvent*>(readBack(write(special)).get())->type, 2);
}

TEST(WorldEvents, OptionalFieldsTravelOnlyWithTheirCondition) {
    setUpTestEvents();
    // Without its transform an object is 56 bits and arrives at (0, 0, 0), whatever the receiving
    // event held before.
    CreateObjectEvent object;
    object.tId = 5;
    object.objectId = 6;
    object.position = Vec3(1, 2, 3);
    Written w = write(object);
    // 7 bits of type, 32 of template id, 16 of object id and the flag. The position set above does
    // not travel.
    EXPECT_EQ(w.bits, 56u);
    CreateObjectEvent received;
    // The receiving event starts with other values, so the zeros below prove that reading resets
    // the transform rather than leaving it alone.
    received.position = Vec3(9, 9, 9);
    received.rotation = Vec3(8, 8, 8);
    auto s = w.reader();
    // deSerialize expects the stream to stand behind the type, so its seven bits are read off
    // first.
    s->readUInt(7);
    EXPECT_TRUE(received.deSerialize(s.get()));
    EXPECT_EQ(vec(received.position), "0,0,0");
    EXPECT_EQ(vec(received.rotation), "0,0,0");

    // Score messages: the victim only with SMKill and SMTeamKill; -1 as extra arrives as 255 and
    // as template as -1.
    ScoreMsgEvent death;
    death.scoreMsg = world::SMDeath;
    death.playerId = 4;
    death.otherPlayerId = 5;
    // 7 + 4 + 8 bits: type, message and player. The other player's 5 stays behind, which is why
    // the text below has 0 in its place.
    EXPECT_EQ(write(death).bits, 19u);
    EXPECT_EQ(describeWorldEvent(*readBack(write(death))), "42|4|4|0|0|0");
    ScoreMsgEvent kill;
    kill.scoreMsg = world::SMKill;
    kill.templateId = -1;
    // The extra value has eight bits and comes back unsigned, so -1 becomes 255. The template id
    // has all 32 bits and keeps its sign.
    kill.extra = -1;
    EXPECT_EQ(write(kill).bits, 67u);
    auto k = readBack(write(kill));
    EXPECT_EQ(static_cast<ScoreMsgEvent*>(k.get())->extra, 255);
    EXPECT_EQ(static_cast<ScoreMsgEvent*>(k.get())->templateId, -1);
    ScoreMsgEvent eight;
    // 8 is the highest message the field accepts, while 9 fails in the next test. Together they
    // pin the limit from both sides.
    eight.scoreMsg = static_cast<world::ScoreMsg>(8);
    EXPECT_TRUE(write(eight).ok);

    // The reconnect text only with a restart; read back it ends in a zero even when the fifth byte
    // sent was not one.
    GameStatusEvent end(GSEndGame, "abcd");
    // 7 bits of type and 8 of status. The text given to the constructor does not travel with the
    // end of a game, while a restart adds its five bytes and makes 55.
    EXPECT_EQ(write(end).bits, 15u);
    GameStatusEvent restart(GSRestartServer, "secret");
    // The field has five bytes and the last holds the zero, so four characters of "secret" remain.
    EXPECT_EQ(restart.getReconnectText(), "secr");
    // The copy writes over the terminator that the constructor set, to get a fifth byte other than
    // zero onto the wire.
    std::memcpy(restart.reconnectText, "wxyzQ", 5);
    auto r = readBack(write(restart));
    // The length is given because a string built from the literal alone would stop at the zero,
    // and the fifth byte would go unchecked.
    EXPECT_EQ(fieldText(static_cast<GameStatusEvent*>(r.get())->reconnectText, 5), std::string("wxyz\0", 5));
}

TEST(WorldEvents, ValuesBeyondTheirFieldFailTheEvent) {
    Capture capture;
    setUpTestEvents();
    ScoreMsgEvent nine;
    nine.scoreMsg = static_cast<world::ScoreMsg>(9);
    BitStream s(64);
    // The failure shows in the return value and in the log. The stream's own error flag does not
    // tell of it afterwards, so callers have to look at the result.
    EXPECT_FALSE(nine.serialize(&s));
    EXPECT_FALSE(s.hasError());  // cleared by the event
    EXPECT_NE(capture.text().find("\nSTREAM_WARNING: Value out of bounds val: 9 lower 0 upper: 8"), std::string::npos);
    // Kind 4 while the field is written.
    BitStream t(64);
    // Writes the same value directly, without the event around it, to see the error that the event
    // clears.
    t.writeRanged(9, 0, world::kHighestScoreMsgOnWire);
    EXPECT_EQ(t.getErrorCode(), BitStream::ErrOutOfRange);

    capture.clear();
    CreateMultipleObjectsEvent many;
    // 16 is the first count that four bits cannot hold. The event refuses it instead of sending
    // the low bits, which would arrive as 0 objects.
    many.numObjects = 16;
    Written w = write(many);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(capture.text(), "\nSTREAM_WARNING: Too many objects in createMultipleObjectsEvent");
    many.numObjects = 15;
    EXPECT_TRUE(write(many).ok);

    // A short stream fails the read; the name's field is never read past.
    CreatePlayerEvent player;
    Written full = write(player);
    // The full event is 344 bits, or 43 bytes. 20 bytes are 160 bits, so the 88 bits before the
    // name still fit and the stream ends within the name, after nine characters.
    full.bytes.resize(20);
    bool ok = true;
    readBack(full, &ok);
    EXPECT_FALSE(ok);
    // All 32 bytes are filled and no zero ends the name, so getName must stop at the end of the
    // field by itself.
    std::memset(player.Name, 'x', 32);
    auto back = readBack(write(player));
    EXPECT_EQ(static_cast<CreatePlayerEvent*>(back.get())->getName(), std::string(32, 'x'));
}

TEST(WorldEvents, LogLinesAppendTheirFields) {
    setUpTestEvents();
    Capture capture;
    // Each call starts from an empty log and uses serial 4 and connection 2, so the expected lines
    // differ only in S_GE for sent, R_GE for received and the event's own text. The texts are
    // compared whole: a missing space, as in "GEDestroyPlayerpId:3", is part of what is checked.
    auto line = [&](GameEvent& e, bool sent = true) {
        capture.clear();
        e.setSerial(4);
        e.logInfo(sent, 2);
        return capture.text();
    };
    CreatePlayerEvent player;
    eventfields::setText(player.Name, 32, "Rock");
    player.pId = 3;
    player.netId = 300;
    player.mCId = 301;
    player.mDVId = 302;
    player.KitId = 303;
    player.sg = 2;
    player.remote = true;
    EXPECT_EQ(line(player),
              "\nSTREAM_LOG: conn:2 S_GE:4 GECreatePlayer Name:Rock pId:3 netId:300 mCId:301 mDVId:302 "
              "KitId:303 sg:2 remote:1");
    DestroyPlayerEvent destroy;
    destroy.pId = 3;
    EXPECT_EQ(line(destroy, false), "\nSTREAM_LOG: conn:2 R_GE:4 GEDestroyPlayerpId:3");
    RadioMessageEvent radio;
    radio.PlayerID = 3;
    radio.MessageType = 12;
    EXPECT_EQ(line(radio), "\nSTREAM_LOG: conn:2 S_GE:4 GERadioMessagePlayerID:3 MessageType:12 broadcast: 0");
    // The flag is logged as a word with a trailing space when it is set and not at all when it is
    // clear.
    ExitVehicleEvent dead(5, true), alive(5, false);
    EXPECT_EQ(line(dead), "\nSTREAM_LOG: conn:2 S_GE:4 GEExitVehicle pId:5 ExitPlayer ");
    EXPECT_EQ(line(alive), "\nSTREAM_LOG: conn:2 S_GE:4 GEExitVehicle pId:5");
    SpawnRequestEvent spawn;
    spawn.spawngroup = 1;
    spawn.kit = 2;
    EXPECT_EQ(line(spawn), "\nSTREAM_LOG: conn:2 S_GE:4 GESpawnRequest spawngroup:1 kit 2");
    HandlePickupEvent pickup;
    pickup.pId = 1;
    pickup.netId = 77;
    EXPECT_EQ(line(pickup), "\nSTREAM_LOG: conn:2 S_GE:4 GEHandlePickup pId:1 netId:77");
    SetDefaultVehicleEvent vehicle;
    vehicle.pId = 1;
    vehicle.mVehicleId = 8;
    EXPECT_EQ(line(vehicle), "\nSTREAM_LOG: conn:2 S_GE:4 GESetDefaultVehicle pId:1 mVehicleId:8");
    DestroyObjectEvent object;
    object.objectId = 9;
    EXPECT_EQ(line(object), "\nSTREAM_LOG: conn:2 S_GE:4 GEDestroyObject objectId:9");
    GameStatusEvent status(GSRestartServer, "pass");
    EXPECT_EQ(line(status), "\nSTREAM_LOG: conn:2 S_GE:4 GEGameStatus Status 5");  // never the password
    DebugEvent debug(-5);
    EXPECT_EQ(line(debug), "\nSTREAM_LOG: conn:2 S_GE:4 GEDebugEvent Number -5");
    // This event and the score message append no fields, so their lines end with the name, which
    // for this event is GENone.
    ResetMapEvent reset;
    EXPECT_EQ(line(reset), "\nSTREAM_LOG: conn:2 S_GE:4 GENone");
    ScoreMsgEvent score;
    EXPECT_EQ(line(score), "\nSTREAM_LOG: conn:2 S_GE:4 GEScoreMsg");
}

namespace {
// The callback is a free function, so its results go into a variable outside the test. It keeps
// its content between tests and has to be cleared before use.
std::vector<std::string> reports;
void recordReport(vosk::zarn::DebugType type, const std::string& folder, const std::string& fileName, int,
                  const std::string&, const std::string& message, const std::string& source) {
    // The line number is left out of the record, so the expected text does not change when code
    // moves within its source file.
    reports.push_back(std::to_string(type) + "|" + folder + "|" + fileName + "|" + source + "|" + message);
}
}  // namespace

TEST(WorldEvents, AnUnknownTemplateIsReportedAndLeavesTheNameEmpty) {
    setUpTestEvents();
    Capture capture;
    reports.clear();
    // Both calls are needed for this test's set-up: the first names the receiver of the asserts,
    // the second turns their reporting on.
    vosk::zarn::setDebugCallback(vosk::zarn::DTAssert, recordReport);
    vosk::zarn::turnOnAllDebug(vosk::zarn::DTAssert);
    CreateObjectEvent object;
    object.tId = 4711;
    object.objectId = 12;
    object.logInfo(false, 1);
    CreateMultipleObjectsEvent run;
    run.tId = 4712;
    run.objectId = 13;
    run.numObjects = 2;
    run.logInfo(true, 1);
    // Taken away before the checks, because a failing ASSERT below returns at once and would leave
    // the callback installed for the tests that follow.
    vosk::zarn::setDebugCallback(vosk::zarn::DTAssert, nullptr);
    EXPECT_EQ(capture.text(),
              "\nSTREAM_LOG: conn:1 R_GE:0 GECreateObjectwith id:12 tId:4711/"
              "\nSTREAM_LOG: conn:1 S_GE:0 GECreateMultipleObjectswith id:13 tId:4712/ numObjects:2");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("3|"), std::string::npos);
    EXPECT_NE(reports[0].find("|REZudizUruruz/GameEvent|Template not found 4711"), std::string::npos);
    EXPECT_NE(reports[1].find("Template not found 4712"), std::string::npos);
}

// Sending alone confirms nothing. Only the delivered verdict on the sender's packet reaches the
// game, once for each object and with the sender's connection id. Both managers share the one
// global game, so a confirmation from the receiving side would land in the same lists.
TEST(WorldEvents, ConfirmedBlocksConfirmGhostsAndTheResetOnTheSendingSideOnly) {
    Capture capture;
    GameScope scope;
    auto sender = makeManager(4);
    // One event stands for three objects, with the network ids 100, 101 and 102.
    ASSERT_TRUE(sender->createMultipleObjects(50, 100, 3));
    ASSERT_TRUE(sender->createObject(50, 7, false, Vec3(0, 0, 0), Vec3(0, 0, 0)));
    auto* reset = new ResetMapEvent();
    reset->networkId = 300;
    ASSERT_TRUE(sender->addEventToSendQueue(reset));
    BitStream s(1400);
    PacketStatus status;
    ASSERT_GT(sender->transmit(s, status, 250), 0);
    EXPECT_TRUE(scope.game.ghosts.empty());  // nothing before the client confirms
    // The receiving side confirms nothing.
    auto receiver = makeManager(5);
    BitStream in(1400);
    in.loadReceived(s.getData(), s.getByteSize());
    ASSERT_TRUE(receiver->processReceivedPacket(in));
    while (GameEvent* e = receiver->getNextRcvdEvent()) delete e;
    EXPECT_TRUE(scope.game.ghosts.empty());
    EXPECT_TRUE(scope.game.resets.empty());

    bool delivered = true;
    sender->handlePacketStatus(status, delivered);
    using G = std::pair<int, uint16_t>;
    // The run of three is opened into single confirmations, followed by the single object, in the
    // order in which they were queued. All carry connection 4, the sender's, and not the
    // receiver's 5.
    EXPECT_EQ(scope.game.ghosts, (std::vector<G>{{4, 100}, {4, 101}, {4, 102}, {4, 7}}));
    // The reset passes on the connection only; its network id of 300 does not reach the game and
    // adds no ghost.
    EXPECT_EQ(scope.game.resets, std::vector<int>({4}));

    // Without a networked game a confirmation does nothing.
    vosk::qv::game = nullptr;
    CreateObjectEvent alone;
    int connection = 4;
    // The event is called directly with a pointer to the connection id. The recording game still
    // exists, so its unchanged count of four shows that it was not reached. The scope restores the
    // global afterwards.
    alone.eventReceivedByRemote(&connection);
    EXPECT_EQ(scope.game.ghosts.size(), 4u);
}

namespace {

// The game's player record, as the game server fills it in.
class RecordPlayer : public korrin_test::PlayerRecord {
public:
    // 17 is the player id. The name is longer than its field on purpose: 31 characters and a zero
    // arrive. The network id 0x2222 appears as 8738 in the expected text.
    RecordPlayer() : PlayerRecord(17) {
        setName("A name longer than thirty-one characters");
        setNetworkId(0x2222);
        setIsAIPlayer(true);
    }
};

}  // namespace

TEST(WorldEvents, SenderOperationsBuildTheirEvents) {
    Capture capture;
    auto m = makeManager(1);
    RecordPlayer player;
    player.setTeam(2);
    player.setSpawnGroup(3);
    EXPECT_FALSE(m->createPlayer(nullptr, true));
    ASSERT_TRUE(m->createPlayer(&player, false));
    // The request carries just a name and a team. The 9 is cut to three bits on the wire and is
    // expected as 1.
    ASSERT_TRUE(m->createPlayerRequest("Rock", 9));
    ASSERT_TRUE(m->destroyPlayer(17));
    ASSERT_TRUE(m->destroyObject(0xBEEF));
    ASSERT_TRUE(m->createObject(77, 12, true, Vec3(1, 2, 3), Vec3(-90, 0, 180)));
    // A negative count is refused and must queue nothing, so the expected list has no entry for
    // the id 10.
    EXPECT_FALSE(m->createMultipleObjects(77, 10, -1));
    // An event holds at most 15 objects, so 40 are split into 15 from 200, 15 from 215 and 10 from
    // 230. The ids run on without a gap.
    ASSERT_TRUE(m->createMultipleObjects(77, 200, 40));
    // Zero objects are not refused: one event with a count of 0 goes out.
    ASSERT_TRUE(m->createMultipleObjects(77, 300, 0));
    auto events = sendAll(*m);
    std::vector<std::string> got;
    for (auto& e : events) got.push_back(describeWorldEvent(*e));
    const std::vector<std::string> expected = {
        "8|2|3|0|" + fieldText("A name longer than thirty-one c\0", 32) + "|17|8738|0|0|0|1",
        "8|1|0|0|" + fieldText("Rock\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 32) + "|0|0|0|0|0|0",
        "12|17",
        "6|48879",
        "7|77|12|1|1,2,3|-90,0,180",
        "5|77|200|15",
        "5|77|215|15",
        "5|77|230|10",
        "5|77|300|0",
    };
    // The order counts as well as the content, since events must arrive in the order of the calls
    // above.
    EXPECT_EQ(got, expected);
}

namespace {

// A networkable component with only its id.
class NetId final : public world::NetworkableBase {
public:
    explicit NetId(uint16_t id) { mNetworkId = id; }
    // The component lives inside a Thing and not on the heap by itself, so the counting is
    // switched off: a release must never delete it.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    bool init(void*) override { return true; }
    bool getNetUpdate(BitStream&, vosk::zarn::io::BaseLineData*, unsigned int, int) override { return true; }
    void setNetUpdate(BitStream&, float, bool, vosk::zarn::io::BaseLineData*) override {}
};

class Template final : public world::ObjectTemplate, public vosk::zarn::RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    explicit Template(uint32_t classId) : mClassId(classId) { setName("t"); }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override { return queryTemplateInterface(iid); }
    uint32_t getClassID() const override { return mClassId; }
    // Answers to its own class id alone. This lets the test turn the same object into a soldier or
    // something else just by the id given to its template.
    void* queryImplementation(uint32_t classId) override { return classId == mClassId ? this : nullptr; }
    world::IObject* createObject() const override { return nullptr; }

private:
    uint32_t mClassId;
};

// A world object with a network id, and a soldier that names its kit object.
class Thing : public standin::ObjectStandIn {
public:
    // The things are locals of the test, so their lifetime is the scope's and the reference count
    // is a constant.
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    Thing(uint32_t id, uint16_t networkId, uint32_t flags) : mNet(networkId) {
        mId = id;
        // Flags are added to those the base class has set, not put in their place.
        mFlags |= flags;
        // The base keeps a pointer to this object's own member, so a copied Thing would still
        // point at the component of the one it was copied from.
        mNetworkableComp = &mNet;
    }

private:
    NetId mNet;
};

class Soldier final : public Thing, public world::SoldierFace {
public:
    world::SoldierFace* getSoldierFace() override { return this; }
    // Each soldier has the object id 50 and the network id 500. The address of the template is
    // kept, so the template must outlive the soldier.
    Soldier(const Template& t, int kit) : Thing(50, 500, 0), mKit(kit) { mTemplate = &t; }
    int getKitId() const override { return mKit; }
    void setFirstPerson(bool) override {}

private:
    int mKit;
};

class SoldierPlayer final : public RecordPlayer {
public:
    // The record's own fields.
    world::IObject*& camera = m_defaultCamera;
    world::IObject*& vehicle = m_defaultVehicle;
};

}  // namespace

// The kit of a soldier is found in the collision grid, then in the grid without collision; anything
// that is not a soldier, or a kit that is in neither grid, gives 0.
TEST(WorldEvents, CreatePlayerFindsTheSoldiersKitInEitherGrid) {
    Capture capture;  // the manager has no cullers here, and says so
    world::IObjectManager* saved = world::objectManager;
    auto* objects = new world::ObjectManager();
    world::objectManager = objects;
    Template soldierTemplate(world::CID_QVSoldierTemplate), otherTemplate(38014);
    // The flag decides the grid: object 70 has collision and object 71 has none. The network ids
    // differ from the object ids, so sending the wrong one of the two would be noticed.
    Thing camera(60, 600, 0), kitInGrid(70, 700, world::OFHasCollision), kitOutside(71, 710, 0);
    objects->addObjectToGrid(&kitInGrid);
    objects->addObjectToGrid(&kitOutside);
    struct Case {
        const Template* t;
        unsigned kit;
        uint16_t expected;
    };
    std::vector<std::string> got;
    // Kit 70 is found in the first grid and gives 700, kit 71 in the second and gives 710, and kit
    // 72 is in neither and gives 0. The last case asks for kit 70 again, but its template is not a
    // soldier's, so the result is 0 although the kit could be found.
    for (Case c : {Case{&soldierTemplate, 70, 700}, Case{&soldierTemplate, 71, 710}, Case{&soldierTemplate, 72, 0},
                   Case{&otherTemplate, 70, 0}}) {
        Soldier soldier(*c.t, c.kit);
        SoldierPlayer player;
        player.camera = &camera;
        player.vehicle = &soldier;
        auto m = makeManager(1);
        ASSERT_TRUE(m->createPlayer(&player, true));
        auto events = sendAll(*m);
        ASSERT_EQ(events.size(), 1u);
        auto& e = static_cast<CreatePlayerEvent&>(*events[0]);
        // Camera and vehicle arrive as network ids, 600 and 500, not as the object ids 60 and 50.
        EXPECT_EQ(e.mCId, 600);
        EXPECT_EQ(e.mDVId, 500);
        EXPECT_EQ(e.KitId, c.expected) << c.kit;
        EXPECT_TRUE(e.remote);
    }
    // The grids hold pointers to locals of this test, so both are taken out before the manager is
    // released and the objects go out of scope.
    objects->removeObjectFromGrid(&kitInGrid);
    objects->removeObjectFromGrid(&kitOutside);
    // The global is set back first, so it never points at a manager that the release below may
    // have destroyed.
    world::objectManager = saved;
    objects->release();
}
