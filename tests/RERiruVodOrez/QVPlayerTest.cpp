// The game's player record: identity, vehicle switching with its messages, input filtering,
// statistics and the files and script it writes, and its replicated state on the wire.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Io/Stream.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/WorldObject/ICameraObject.h"
#include "Engine/WorldObjTemplBase/CameraStandIn.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/Player.h"
#include "Engine/WorldObject/WorldStandIns.h"
#include "QVScoreSystem/IScoreManager.h"
#include "QVScoreSystem/ScoreManager.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Program/Setup.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "REZudizUruruz/GameServer.h"
#include "ServerProcess.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"
#include "Engine/WorldObject/SoldierFace.h"
#include "engine/world-networkable/NetworkableBase.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using vosk::qv::QVPlayer;
using vosk::zarn::io::BitStream;

namespace qvplayer_test {

// One log shared by the cameras, controls and vehicles below, so the order between different
// objects can be checked. It outlives a single test: clear it before comparing.
std::vector<std::string> events;

// Catches the channels' output for its lifetime. The destructor sets the stream to null and does
// not bring back an earlier one, so these do not nest: when an inner one ends, the outer one
// receives nothing more.
struct Channels {
    std::ostringstream out;
    Channels() { setChannelStream(&out); }
    ~Channels() { setChannelStream(nullptr); }
    std::string text() { return out.str(); }
};

// Logs view mode changes before passing them on. A vehicle switch that changed the view mode of
// such a camera would show up as an extra entry in the expected lists.
class Camera : public korrin_test::CameraStandIn {
public:
    bool setViewMode(CameraViewMode m, IObject* object, bool h) override {
        events.push_back("view " + std::to_string(m) + " " + std::to_string(h));
        return CameraStandIn::setViewMode(m, object, h);
    }
};

class Control : public korrin_test::PlayerControlStandIn, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void enter(IPlayer* p) override { events.push_back("enter " + p->getName()); }
};

// A vehicle that records its messages and input; with a control object when given one.
class Vehicle : public standin::Object {
public:
    // Without a control object the vehicle leaves the request for a player control interface to
    // its base class. The control is borrowed, and the caller keeps it alive.
    explicit Vehicle(std::string name, Control* control = nullptr) : label(std::move(name)), ctl(control) {}
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IPlayerControlObject && ctl) return ctl;
        return Object::queryInterface(iid);
    }
    void handleMessage(TemplateMessage m, IPlayer* p) override {
        events.push_back(label + " " + std::to_string(m) + " " + p->getName());
    }
    // Keeps a copy of the input as it arrives, that is, after the player record has filtered it.
    void handlePlayerInput(IPlayer*, const io::PlayerInput& in, float) override { lastInput = in; }
    std::string label;
    Control* ctl;
    io::PlayerInput lastInput;
};

// A networkable component whose object link records the controlling player.
class Link : public NetworkableBase, public io::INetworkableObject, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == io::IID_INetworkableObject ? static_cast<io::INetworkableObject*>(const_cast<Link*>(this))
                                                 : nullptr;
    }
    bool init(void*) override { return true; }
    bool getNetUpdate(io::BitStream&, io::BaseLineData*, unsigned int, int) override { return true; }
    void setNetUpdate(io::BitStream&, float, bool, io::BaseLineData*) override {}
    void predict(float) override {}
    IObject* getObject() const override { return nullptr; }
    void setControllingPlayerId(int id) override { controller = id; }
    // Starts at -7, which is neither the id used in the test nor the -1 that stands for no player,
    // so a link that was never told anything can be recognised.
    int controller = -7;
};

// A stream for writing only: it collects what a script writer produces in text, takes every byte
// offered and reports the full count. Reading and skipping are refused.
class StringStream : public io::IStream, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t read(void*, uint32_t) override { return 0; }
    uint32_t write(const void* b, uint32_t n) override {
        text.append(static_cast<const char*>(b), n);
        return n;
    }
    bool skip(uint32_t) override { return false; }
    uint32_t getAvailableBytes() override { return 0; }
    io::IStream* clone() override { return nullptr; }
    bool canRead() override { return false; }
    bool canWrite() override { return true; }
    std::string text;
};

// Owns one reference to a new player record for the length of a scope and lets tests call it
// through the arrow.
struct Record {
    QVPlayer* p;
    // The messages of creation go to a stream that is thrown away. As its end sets the channel
    // stream to null, a test that wants to read messages must make its own Channels after the
    // Record.
    Record() {
        Channels quiet;
        // The result stands for the interface that was asked for, so it is cast to IPlayer first
        // and from there down to the record.
        p = static_cast<QVPlayer*>(static_cast<IPlayer*>(QVPlayer::create(IID_IPlayer, nullptr)));
    }
    ~Record() {
        Channels quiet;
        p->release();
    }
    QVPlayer* operator->() { return p; }
};

}  // namespace qvplayer_test

using namespace qvplayer_test;

// Walks one record through creation, identity, counters, the hit marker and team changes. The
// steps build on each other, so their order matters.
TEST(QVPlayer, IdentityInterfacesAndCounters) {
    // A non-null second argument is refused without being read: the address 1 could not be
    // followed.
    EXPECT_EQ(QVPlayer::create(IID_IPlayer, reinterpret_cast<IBase*>(1)), nullptr);
    EXPECT_EQ(QVPlayer::create(12345, nullptr), nullptr);
    Record r;
    EXPECT_EQ(r->getClassID(), 50154u);
    EXPECT_NE(r->queryInterface(io::IID_INetworkable), nullptr);
    EXPECT_EQ(r->queryInterface(io::IID_IConsoleSaveable), nullptr);
    EXPECT_EQ(vosk::qv::getQVPlayer(static_cast<IPlayer*>(r.p)), r.p);
    Player plain;
    EXPECT_EQ(vosk::qv::getQVPlayer(&plain), nullptr) << "the engine's own player is no game record";
    EXPECT_EQ(vosk::qv::getQVPlayer(nullptr), nullptr);
    EXPECT_EQ(r->getTeam(), -1);
    EXPECT_EQ(r->getTimeToSpawn(), -1.0f);
    ASSERT_NE(r->getActionBuffer(), nullptr);
    // The first id stays: the later 4 is ignored. Tests that need a certain id must set it before
    // any other.
    r->setId(3);
    r->setId(4);
    EXPECT_EQ(r->getId(), 3);

    // Values above 1023 are cut to 1023, and 1022 passes unchanged.
    r->setPing(5000);
    EXPECT_EQ(r->getPing(), 1023u);
    r->setPing(1022);
    EXPECT_EQ(r->getPing(), 1022u);
    // Taking away from a count of zero leaves it at zero, not below.
    r->subTKPending();
    r->subTKPunishTaken();
    EXPECT_EQ(r->getTKPending(), 0);
    EXPECT_EQ(r->getTKPunishTaken(), 0);
    // A score may be negative, and each addition goes into both the current and the total score.
    r->addScore(-5);
    EXPECT_EQ(r->getScore(), -5);
    EXPECT_EQ(r->getTotScore(), -5);
    r->addVehicleDestroyed(7);
    EXPECT_EQ(r->getVehicleDestroyed().at(7), 1);
    EXPECT_EQ(r->getTotVehicleDestroyed().at(7), 1);
    r->setVehicleDestroyed(7, 65535);
    r->addVehicleDestroyed(7);
    EXPECT_EQ(r->getVehicleDestroyed().at(7), 0) << "a 16-bit count wraps";
    r->addKill();
    r->addFirstPlace();
    // The reset clears the current counts and empties the map of destroyed vehicles, while the
    // totals and the first places stay.
    r->resetStats();
    EXPECT_EQ(r->getKills(), 0);
    EXPECT_EQ(r->getTotKills(), 1);
    EXPECT_EQ(r->getFirstPlace(), 1);
    EXPECT_TRUE(r->getVehicleDestroyed().empty());

    // The fade value falls by the time passed: a hit followed by 0.8 leaves 0.2, and a further 0.3
    // would give -0.1 but stops at exactly 0.
    r->setHit();
    r->update(0.8f);
    EXPECT_NEAR(r->getCrossHairFadeValue(), 0.2f, 1e-6);
    r->update(0.3f);
    EXPECT_EQ(r->getCrossHairFadeValue(), 0.0f);

    korrin_test::AssertCapture asserts;
    // The team goes from -1 to 2 here, and a change of team puts the spawn group back to 0.
    r->setSpawnGroup(4);
    r->setTeam(2);
    EXPECT_EQ(r->getSpawnGroup(), 0);
    r->setSpawnGroup(4);
    r->setTeam(2);
    EXPECT_EQ(r->getSpawnGroup(), 4) << "the same team keeps the spawn group";
    EXPECT_TRUE(asserts.get().empty());
    // Team 0 fails the assertion on the value, yet it is still stored: the check reports and does
    // not reject.
    r->setTeam(0);
    EXPECT_EQ(r->getTeam(), 0);
    EXPECT_EQ(asserts.expressions(), "value > 0|0;");
    ASSERT_EQ(asserts.get().size(), 1u);
    EXPECT_EQ(asserts.get()[0].path, "RERiruVodOrez/QVPlayer");
}

// A record comes from the networkable components' pool when it fits the pool's blocks, and its
// last release gives the block back there; otherwise it comes from the heap.
TEST(QVPlayer, StorageComesFromTheNetworkablePoolWhenTheRecordFits) {
    // Pool and block size are static and shared by all networkable components, so they are saved
    // here and put back at the end.
    IMemoryPool* const savedPool = NetworkableBase::mMemoryPool;
    const int savedBlockSize = NetworkableBase::g_memBlockSize;
    // The first half of the test needs a record that does not fit the usual blocks.
    ASSERT_GT(sizeof(QVPlayer), size_t(savedBlockSize)) << "a record is larger than every component";
    const int recordSize = static_cast<int>(sizeof(QVPlayer));
    IMemoryPool* pool = createMemoryPoolOrStandard(recordSize, recordSize * 4, false);
    NetworkableBase::mMemoryPool = pool;
    {
        // The new pool is already installed and could hold a record, but the block size still has
        // its old value. That value decides, so the record comes from the heap.
        Record heap;
        EXPECT_FALSE(heap->mFromPool) << "blocks of the components' size";
    }
    // A block exactly as large as the record counts as fitting.
    NetworkableBase::g_memBlockSize = recordSize;
    void* block = nullptr;
    {
        Record pooled;
        EXPECT_TRUE(pooled->mFromPool);
        block = pooled.p;
    }
    // This relies on the pool handing out the block that was freed last, so an equal address shows
    // that the record's storage went back.
    void* next = pool->alloc(sizeof(QVPlayer));
    EXPECT_EQ(next, block) << "the last release gave the block back to the pool";
    pool->free(next);
    // The statics are restored before the pool is released, so that no component can be pointed at
    // a pool that is gone.
    NetworkableBase::g_memBlockSize = savedBlockSize;
    NetworkableBase::mMemoryPool = savedPool;
    pool->release();
}

// Four vehicles cover the cases: a and b have a control with a camera, bare has no control at all,
// and blind has a control without cameras.
TEST(QVPlayer, VehicleSwitchesSendTheirMessagesInOrder) {
    events.clear();
    Camera camA, camB;
    Control ctlA, ctlB, noCamera;
    ctlA.mCameras = {&camA};
    ctlB.mCameras = {&camB};
    Vehicle a("a", &ctlA), b("b", &ctlB), bare("bare"), blind("blind", &noCamera);
    Record r;
    r->setName("Ann");
    // Leaving when there is no vehicle counts as success, but the 6 is not taken over.
    EXPECT_TRUE(r->setVehicle(nullptr, 6));
    EXPECT_EQ(r->getInputId(), -1) << "nothing changes, not even the input id";

    EXPECT_TRUE(r->setVehicle(&a, 1));
    EXPECT_TRUE(r->setVehicle(&b, 2));
    // Entering sends 2 and then 4. On a switch the old vehicle first gets 5 and then 3, the
    // reverse order of the matching steps, and only then does the new one get its 2 and 4.
    EXPECT_EQ(events, (std::vector<std::string>{"a 2 Ann", "a 4 Ann", "a 5 Ann", "a 3 Ann", "b 2 Ann", "b 4 Ann"}));
    EXPECT_EQ(r->getVehicle(), &b);
    EXPECT_EQ(r->getCamera(), &camB);
    EXPECT_EQ(r->getInputId(), 2);

    for (Vehicle* v : {&bare, &blind}) {
        // Each round starts from inside a, so that there is a vehicle, a camera and an object list
        // to lose. The log is cleared afterwards so that this entry is not counted.
        r->setVehicle(&a, 1);
        events.clear();
        // A vehicle that cannot be controlled or has no camera still gives true. The record ends
        // up with no vehicle, but unlike the null case above it takes the new input id.
        EXPECT_TRUE(r->setVehicle(v, 3));
        EXPECT_EQ(r->getVehicle(), nullptr) << v->label;
        EXPECT_EQ(r->getCamera(), nullptr) << v->label;
        EXPECT_TRUE(r->getObjectList().empty()) << v->label;
        EXPECT_TRUE(events.empty()) << v->label << ": no message to the old vehicle";
        EXPECT_EQ(r->getInputId(), 3);
    }

    // The networked objects riding with the vehicle learn their controlling player, and forget it.
    Link rootLink, soldierLink, otherLink;
    // The class id of a child's template decides whether the child counts as riding along. The
    // second id just has to differ from the soldier's.
    standin::Template soldierKind("soldier", CID_QVSoldierTemplate), otherKind("other", 12345);
    Vehicle soldier("soldier"), other("other");
    soldier.mTemplate = &soldierKind;
    other.mTemplate = &otherKind;
    a.mNetworkableComp = &rootLink;
    soldier.mNetworkableComp = &soldierLink;
    other.mNetworkableComp = &otherLink;
    a.addChild(&other);
    a.addChild(&soldier);
    // This is the first id the record gets, so it is accepted. It is set before entering, because
    // the links are told the id during setVehicle.
    r->setId(9);
    r->setVehicle(&a, 5);
    // The vehicle comes first and its soldier after it. The other child is left out although it
    // was added earlier.
    EXPECT_EQ(r->getObjectList(), (std::list<IObject*>{&a, &soldier}));
    EXPECT_EQ(rootLink.controller, 9);
    EXPECT_EQ(soldierLink.controller, 9);
    EXPECT_EQ(otherLink.controller, -7) << "other children are passed over";
    // Leaving sets the links to -1. The list still has to be known at that point, since it tells
    // which links to reset.
    r->setVehicle(nullptr, 5);
    EXPECT_TRUE(r->getObjectList().empty());
    EXPECT_EQ(rootLink.controller, -1);
    EXPECT_EQ(soldierLink.controller, -1);
    // Both children are destroyed before a, being declared after it, so they are detached here and
    // a keeps no pointers to them.
    a.removeChild(&other);
    a.removeChild(&soldier);

    events.clear();
    // Choosing the default camera calls enter() on the object's control, and the object itself
    // gets no numbered message.
    r->setDefaultCamera(&a);
    EXPECT_EQ(events, std::vector<std::string>{"enter Ann"});
    EXPECT_EQ(r->getDefaultCamera(), &a);
}

// Two switches matter, the camera's own mouse look setting and the mouse look channel of the
// input, and together they choose which group of channels is set to zero. The checks go through
// the input that reached the vehicle.
TEST(QVPlayer, MouseLookFiltersTheInputOfAVehicleThatIsNotTheDefault) {
    Camera cam;
    Control ctl;
    ctl.mCameras = {&cam};
    Vehicle v("v", &ctl);
    Record r;
    r->setVehicle(&v, 0);
    io::PlayerInput in;
    for (int c : {0, 1, 2, 4, 5}) in.set(c, 3.0f);
    in.set(io::PIMouseLook, 1.0f);

    r->handleInput(in, 0.1f);
    EXPECT_EQ(v.lastInput.mValues[0], 3.0f) << "mouse look off at the camera: unchanged";
    // With the camera's setting on and the channel at 1, channels 0 to 2 are zeroed and 4 passes.
    cam.mouseLook = true;
    r->handleInput(in, 0.1f);
    EXPECT_EQ(v.lastInput.mValues[0], 0.0f);
    EXPECT_EQ(v.lastInput.mValues[1], 0.0f);
    EXPECT_EQ(v.lastInput.mValues[2], 0.0f);
    EXPECT_EQ(v.lastInput.mValues[4], 3.0f);
    // Only the values are changed: the set of mapped channels stays as it was, so the vehicle sees
    // a zeroed channel as present with the value 0.
    EXPECT_EQ(v.lastInput.mMappedSet, in.mMappedSet);
    // A value of 0.5 still counts as not held. The choice then turns round: 0 to 2 pass, while 4
    // and 5 are zeroed.
    in.set(io::PIMouseLook, 0.5f);
    r->handleInput(in, 0.1f);
    EXPECT_EQ(v.lastInput.mValues[0], 3.0f);
    EXPECT_EQ(v.lastInput.mValues[4], 0.0f);
    EXPECT_EQ(v.lastInput.mValues[5], 0.0f);
    // The camera and the input are as before, so being the default vehicle is the only reason that
    // channel 4 now arrives unfiltered.
    r->setDefaultVehicle(&v);
    r->handleInput(in, 0.1f);
    EXPECT_EQ(v.lastInput.mValues[4], 3.0f) << "the default vehicle gets the input as it is";
}

// The files are written to paths relative to the current folder, so the test first moves into a
// temporary one.
TEST(QVPlayer, StatisticsFileAndScript) {
    korrin::test::WorkingFolder folder;
    ASSERT_TRUE(folder.enter("/tmp/qvplayer-XXXXXX"));
    std::filesystem::create_directories("save/camp/2");
    Record r;
    r->addDeath();
    r->addKill();
    r->addKill();
    r->addScore(-3);
    // The arguments form the path: save, then the profile, the number and the player's name with
    // the ending .con.
    r->saveStats("camp", 2, "Ann");
    std::ifstream file("save/camp/2/Ann.con");
    std::stringstream got;
    got << file.rdbuf();
    EXPECT_EQ(got.str(),
              "playerStats.setDeaths 1\nplayerStats.setKills 2\nplayerStats.setCaptures 0\n"
              "playerStats.setDefences 0\nplayerStats.setAttacks 0\nplayerStats.setTKs 0\nplayerStats.setScore -3\n");

    Channels ch;
    // Joined to the path, this name would climb from save/camp/2 to save/camp/Ann.con, which is
    // the file looked for below. It is refused with a message.
    r->saveStats("camp", 2, "../Ann");
    EXPECT_FALSE(std::filesystem::exists("save/camp/Ann.con"));
    EXPECT_NE(ch.text().find("not saved"), std::string::npos);
    // A profile's folder name is at most 64 characters long.
    r->saveStats(std::string(65, 'c'), 2, "Ann");
    EXPECT_FALSE(std::filesystem::exists("save/" + std::string(65, 'c')));
    // Nothing made this folder beforehand, so the save creates the folders it needs. 64 is the
    // last length accepted.
    r->saveStats(std::string(64, 'c'), 2, "Ann");
    EXPECT_TRUE(std::filesystem::exists("save/" + std::string(64, 'c') + "/2/Ann.con"));

    StringStream out;
    r->setName("Ann");
    EXPECT_TRUE(r->makeScript(&out));
    EXPECT_EQ(out.text, "QVPlayer.create  Ann\n") << "without a player manager the class name is empty";
    out.text.clear();
    // Each flag that is set adds its own line after the create line, and with no flag set there is
    // none, as the script above shows.
    r->setFlags(PFIsAi);
    r->setFlags(PFIsNetwork);
    EXPECT_TRUE(r->makeScript(&out));
    EXPECT_EQ(out.text, "QVPlayer.create  Ann\nQVPlayer.isAi 1\nQVPlayer.isNetwork 1\n");
}

// The statistics print: every line is a warning line beginning "QMR: "; entries whose template no
// longer exists (here: no template manager at all) are left out, so the name and the separator remain.
TEST(QVPlayer, DebugStatsPrintsItsLinesAsWarnings) {
    Record r;
    r->setName("Ann");
    // One count for a vehicle and one for bullets, under ids that no template answers to, so
    // neither may leave a line in the print.
    r->setVehicleDestroyed(5, 2);
    r->setBulletsFired(6, 30);
    ASSERT_EQ(vosk::zarn::world::objectTemplateManager, nullptr);
    // Made after the record, whose constructor detaches the channel stream when it finishes.
    Channels ch;
    r->debugStats();
    // Output still pending is flushed before the text is read, or the comparison could miss the
    // end of it.
    vosk::zarn::Debug::flushPending();
    EXPECT_EQ(ch.text(), "\nSTREAM_WARNING: QMR: Player Name = Ann\nSTREAM_WARNING: QMR: " + std::string(42, '='));
}

// On a game server the file begins with five lines of the round: the level, the campaign's score
// and mission, and the score manager's victory type and winner.
TEST(QVPlayer, StatisticsOfAGameServerBeginWithTheRound) {
    korrin::test::WorkingFolder folder;
    ASSERT_TRUE(folder.enter("/tmp/qvplayer-XXXXXX"));
    Channels quiet;
    vosk::qv::Setup settings;  // the file goes below its settings folder
    settings.setCurrentLevel("Tiny");
    vosk::qv::GameServer server;
    server.setCampaignScores(-12);
    server.setMissionNr(3);
    auto* result = static_cast<vosk::zarn::world::ScoreManager*>(
        static_cast<IScoreManager*>(vosk::zarn::world::ScoreManager::create(IID_IScoreManager, nullptr)));
    ASSERT_NE(result, nullptr);
    result->setVictoryType(2);
    result->setWinner(1);
    // The global game is what turns these five lines on, so the former value is kept and put back
    // for the other tests.
    vosk::qv::IGame* const savedGame = vosk::qv::game;
    vosk::qv::game = &server;
    std::filesystem::create_directories(settings.getSettingsPath() + "save/camp/2");
    Record r;
    r->addKill();
    r->addScore(7);
    const std::string rest =
        "playerStats.setDeaths 0\nplayerStats.setKills 1\nplayerStats.setCaptures 0\nplayerStats.setDefences 0\n"
        "playerStats.setAttacks 0\nplayerStats.setTKs 0\nplayerStats.setScore 7\n";
    const std::string path = settings.getSettingsPath() + "save/camp/2/Ann.con";
    // The same round is saved with and without a score manager. Without one the two lines are
    // still written, with 0 as their value, so the number of lines stays the same.
    const struct {
        IScoreManager* scores;
        std::string round;
    } cases[] = {
        {result, "playerStats.setVictoryType 2\nplayerStats.setWinner 1\n"},
        {nullptr, "playerStats.setVictoryType 0\nplayerStats.setWinner 0\n"},
    };
    // Both passes save to the same path and compare the whole content, so the second save must
    // replace the file and not add to it.
    for (const auto& c : cases) {
        scoreManager = c.scores;
        r->saveStats("camp", 2, "Ann");
        std::ifstream file(path);
        std::stringstream got;
        got << file.rdbuf();
        EXPECT_EQ(got.str(),
                  "playerStats.setCurrentLevel Tiny\nplayerStats.setCampaignScores -12\n"
                  "playerStats.setMissionNr 3\n" +
                      c.round + rest);
    }
    // The global is cleared before the manager is released, so it does not point to a released
    // object.
    scoreManager = nullptr;
    result->release();
    vosk::qv::game = savedGame;
    vosk::qv::setup = nullptr;
}

namespace {

// Writes the record's newest snapshot under the mask and returns the bits.
std::vector<bool> sent(QVPlayer* p, uint32_t mask, bool* ok = nullptr) {
    BitStream s(64);
    const bool written = p->getNetUpdate(s, nullptr, mask, 0);
    if (ok) *ok = written;
    std::vector<bool> bits;
    // Reading one bit at a time up to the write position makes index n of the result the n-th bit
    // on the wire.
    s.setMode(BitStream::ReadMode);
    for (uint32_t i = 0; i < s.getWritePos(); ++i) bits.push_back(s.readUInt(1) != 0);
    return bits;
}

// Passes an update through a second stream built from the raw bytes, as a receiver would get it. A
// failed assertion in here ends only this helper, and the calling test goes on.
void deliver(QVPlayer* from, QVPlayer* to, uint32_t mask, float time = 1.0f) {
    BitStream s(64);
    ASSERT_TRUE(from->getNetUpdate(s, nullptr, mask, 0));
    BitStream in(64);
    in.loadReceived(s.getData(), s.getByteSize());
    to->setNetUpdate(in, time, false, nullptr);
}

}  // namespace

// An update is laid out as a mask of 22 bits, the fields the mask names, and the connected flag as
// the last bit.
TEST(QVPlayerState, WireLayoutRoundTripsAndBounds) {
    Record a, b;
    // Asking for the count also sets it back to zero. This call throws away what earlier tests
    // wrote.
    QVPlayer::getBitsWrittenThisFrame();
    a->setIsConnected(true);
    std::vector<bool> empty = sent(a.p, 0);
    ASSERT_EQ(empty.size(), 23u);
    EXPECT_TRUE(empty.back());
    EXPECT_EQ(QVPlayer::getBitsWrittenThisFrame(), 23u);
    EXPECT_EQ(QVPlayer::getBitsWrittenThisFrame(), 0u);

    // A fresh record's full update reads back equal.
    Record fresh, copy;
    // All 32 bits are asked for, but only the 22 of the mask are sent. The size below adds up to
    // 22 + 152 + 1 = 175 bits.
    deliver(fresh.p, copy.p, 0xFFFFFFFFu);
    EXPECT_EQ(copy->getDeaths(), 0);
    EXPECT_EQ(copy->getTimeToSpawn(), 0.0f) << "-1 travels as 0";
    EXPECT_FALSE(copy->getIsConnected());
    EXPECT_EQ(sent(fresh.p, 0xFFFFFFFFu).size(), 22u + 8 + 1 + 6 * 9 + 16 + 3 + 11 + 8 + 6 + 9 * 5 + 1);

    a->setScore(-5);
    a->setTimeToSpawn(3.9f);
    a->setTimeOutSideWorld(2.7f);
    a->setKills(300);
    a->setDeaths(7);
    a->setKit(2);
    unsigned mask = 0;
    // Takes a new snapshot and sets a bit for each field that differs from the one before. It has
    // to run before the delivery, which writes the newest snapshot and not the record's present
    // values.
    a->updateStateMask(&mask);
    EXPECT_EQ(mask, (1u << 3) | (1u << 4) | (1u << 9) | (1u << 11) | (1u << 17) | (1u << 21));
    {
        Channels ch;
        deliver(a.p, b.p, mask);
        EXPECT_EQ(ch.text(), "");
    }
    EXPECT_EQ(b->getScore(), -5);
    // Times travel as whole seconds with the fraction dropped: 3.9 arrives as 3 and 2.7 as 2.
    EXPECT_EQ(b->getTimeToSpawn(), 3.0f);
    EXPECT_EQ(b->getTimeOutSideWorld(), 2.0f);
    EXPECT_EQ(b->getKills(), 255) << "clamped, and the rest still travels";
    EXPECT_EQ(b->getDeaths(), 7);
    EXPECT_EQ(b->getKit(), 2);
    EXPECT_TRUE(b->getIsConnected());

    a->setScore(40000);
    a->updateStateMask(&mask);
    // Unlike the kills, a score is not clamped. It travels as a sign bit at index 22 and 15 bits
    // of magnitude, lowest first, so 40000 keeps only 40000 - 32768 = 7232.
    std::vector<bool> bits = sent(a.p, 1u << 9);
    ASSERT_EQ(bits.size(), 22u + 16 + 1);
    uint32_t magnitude = 0;
    for (int i = 0; i < 15; ++i) magnitude |= uint32_t(bits[23 + i]) << i;
    EXPECT_FALSE(bits[22]);
    EXPECT_EQ(magnitude, 7232u);

    // A spawn group of 200 travels as 0 and marks a change every frame.
    a->setSpawnGroup(200);
    for (int frame = 0; frame < 3; ++frame) {
        unsigned m = 0;
        a->updateStateMask(&m);
        EXPECT_EQ(m, 1u << 1);
    }
    // The snapshot holds the 0 that is sent while the record keeps 200, so every new comparison
    // finds a difference again.
    EXPECT_EQ(a->getStateHistory()[a->getNewestIndex()].spawnGroup, 0);
}

// An unchanged record is found by comparing the sampled fields as two runs of bytes, so a field
// left out of them would never raise its bit: each field changed alone (the camera's view mode
// too) raises exactly its own bit, and the next sample nothing; a team change raises only the
// spawn group's (the group goes back to 0), the camera's outside offset alone (sent with the view
// mode) none.
TEST(QVPlayerState, EachFieldChangedAloneRaisesItsBitOnce) {
    Record r;
    korrin_test::CameraStandIn camera;
    r->setCamera(&camera);
    // Each call starts from an empty mask, so its result shows only what changed since the
    // previous call.
    const auto sample = [&] {
        unsigned mask = 0;
        r->updateStateMask(&mask);
        return mask;
    };
    // The first sample may report anything. It sets the state that the next ones are compared
    // with, and the second must then be silent.
    sample();
    ASSERT_EQ(sample(), 0u);
    const struct {
        const char* field;
        std::function<void(QVPlayer&)> change;
        unsigned bit;
    } cases[] = {
        {"spawn group", [](QVPlayer& p) { p.setSpawnGroup(5); }, 1u << 1},
        {"flag holder", [](QVPlayer& p) { p.setFlagHolder(true); }, 1u << 2},
        {"deaths", [](QVPlayer& p) { p.setDeaths(1); }, 1u << 3},
        {"kills", [](QVPlayer& p) { p.setKills(1); }, 1u << 4},
        {"captures", [](QVPlayer& p) { p.setCaptures(1); }, 1u << 5},
        {"defences", [](QVPlayer& p) { p.setDefences(1); }, 1u << 6},
        {"attacks", [](QVPlayer& p) { p.setAttacks(1); }, 1u << 7},
        {"team kills", [](QVPlayer& p) { p.setTKs(1); }, 1u << 8},
        {"score", [](QVPlayer& p) { p.setScore(1); }, 1u << 9},
        {"time to spawn", [](QVPlayer& p) { p.setTimeToSpawn(5.5f); }, 1u << 11},
        {"firing", [](QVPlayer& p) { p.setFiringState(true); }, 1u << 12},
        {"alternative firing", [](QVPlayer& p) { p.setAltFiringState(true); }, 1u << 13},
        {"ping", [](QVPlayer& p) { p.setPing(80); }, 1u << 14},
        {"time outside the world", [](QVPlayer& p) { p.setTimeOutSideWorld(3.0f); }, 1u << 17},
        {"first places", [](QVPlayer& p) { p.setFirstPlace(1); }, 1u << 18},
        {"second places", [](QVPlayer& p) { p.setSecondPlace(1); }, 1u << 19},
        {"third places", [](QVPlayer& p) { p.setThirdPlace(1); }, 1u << 20},
        {"kit", [](QVPlayer& p) { p.setKit(3); }, 1u << 21},
        {"view mode", [&](QVPlayer&) { camera.setViewMode(2, nullptr, false); }, 1u << 16},
        {"outside offset", [&](QVPlayer&) { camera.setUseOutsideHudOffset(true); }, 0u},
        {"team", [](QVPlayer& p) { p.setTeam(2); }, 1u << 1},
    };
    // The cases share one record and their changes add up. The team case needs the spawn group 5
    // from the first case: with the group already at 0, the change of team would raise no bit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        c.change(*r.p);
        EXPECT_EQ(sample(), c.bit);
        EXPECT_EQ(sample(), 0u);
    }
    // The camera is destroyed before the record, so the record must let go of it first.
    r->setCamera(nullptr);
}

TEST(QVPlayerState, ReceivingHistoryResetsAndTruncatedUpdates) {
    Record a, b;
    a->setIsConnected(true);
    // The history is a ring of 16 entries. The update with time 17 overwrites the one with time 1
    // in slot 0, so the oldest entry is now in slot 1.
    for (int n = 1; n <= 17; ++n) deliver(a.p, b.p, 0, float(n));
    EXPECT_EQ(b->getHistoryCount(), 16);
    EXPECT_EQ(b->getOldestIndex(), 1);
    EXPECT_EQ(b->getStateHistory()[b->getNewestIndex()].time, 17.0f);

    // The first update acts as a reset even when not asked to.
    Record c;
    deliver(a.p, c.p, 0);
    deliver(a.p, c.p, 0);
    // Two updates give two entries: whatever the record held before the first one is not counted.
    EXPECT_EQ(c->getHistoryCount(), 2);
    deliver(a.p, c.p, 0);
    BitStream s(64);
    a->getNetUpdate(s, nullptr, 0, 0);
    BitStream in(64);
    in.loadReceived(s.getData(), s.getByteSize());
    // The reset flag drops the three entries collected so far and leaves this update as the only
    // one.
    c->setNetUpdate(in, 9.0f, true, nullptr);
    EXPECT_EQ(c->getHistoryCount(), 1);

    // A truncated update: the missing fields are 0, the messages come, the stream's error is cleared.
    Record d;
    // A value other than 0, so that the 0 read below must come from the update.
    d->setDeaths(9);
    QVPlayer::getBitsReadThisFrame();
    BitStream cut(8);
    // The mask announces the deaths, but nothing follows it. Its 22 bits fill three bytes, so two
    // bits of padding remain: one is read as the connected flag, and the 9 bits of the deaths no
    // longer fit.
    cut.writeUInt(1u << 3, 22);
    BitStream cutIn(8);
    cutIn.loadReceived(cut.getData(), cut.getByteSize());
    Channels ch;
    d->setNetUpdate(cutIn, 1.0f, false, nullptr);
    EXPECT_EQ(ch.text(), "\nFORMAT_ERROR: Buffer underrun numBits 9\nFORMAT_ERROR: read error");
    EXPECT_EQ(d->getDeaths(), 0);
    EXPECT_FALSE(cutIn.hasError());
    EXPECT_FALSE(d->getIsConnected()) << "the bit after the mask is read as the connected flag";
    // The failed read of the deaths adds nothing to the count: 22 + 1 = 23.
    EXPECT_EQ(QVPlayer::getBitsReadThisFrame(), 23u) << "the mask and the connected bit";
    EXPECT_EQ(QVPlayer::getBitsReadThisFrame(), 0u);
}
