// The soldier's state through a real bit stream and the network managers of both sides into a
// client's soldier: every part alone and all together, with and without the stream's reference
// position and a baseline, seated or not; the exact bit counts of the codings; what the reader
// refuses, cuts or applies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "SoldierWorld.h"

using namespace soldier_world;
using camera_world::expectWrittenAlike;
using camera_world::WriteOutcome;
using Soldier = QVSoldierNetworkable;

namespace {

// One soldier state; `apply` puts it into a soldier.
struct State {
    Vec3 position;
    Quat rotation;
    Vec3 speed, acceleration, friction;
    float turn, point;
    int lower, upper;
    float hitPoints;
    signed char item;
    uint16_t stateBits;

    void apply(QVSoldier* soldier) const {
        soldier->setAbsoluteTransformation(transformation(rotation, position));
        IPhysicsNode* node = soldier->getPhysicsNode();
        node->setPositionalSpeed(speed);
        node->setPositionalAcceleration(acceleration);
        node->setPositionalFriction(friction);
        soldier->setTurnLeftRightAngle(turn);
        soldier->setPointUpDownAngle(point);
        soldier->getLowerBody().setCurrentState(lower);
        soldier->getUpperBody().setCurrentState(upper);
        SoldierWorld::armorOf(soldier)->setHitPoints(hitPoints);
        soldier->enableItemForceNetwork(item);
        soldier->setStateBits(stateBits);
    }
};

const State kBase{Vec3(10.0f, 2.0f, -3.0f),
                  axisRotation(1, 0, 0, 30),
                  Vec3(1, 0, 0),
                  Vec3(0, -1, 0),
                  Vec3(0.5f, 0, 0),
                  10.0f,
                  5.0f,
                  1,
                  1,
                  80.0f,
                  1,
                  0x0011};
// A rotation whose w is negative; values that each coding carries only approximately.
const State kSent{Vec3(12.3456f, 2.5f, -3.25f),
                  axisRotation(0.0f, 0.6f, 0.8f, 200.0f),
                  Vec3(1.5f, -0.25f, 0.75f),
                  Vec3(0.05f, -9.8f, 0.0125f),
                  Vec3(0.3f, 0.31f, 0.32f),
                  45.5f,
                  -30.25f,
                  3,
                  5,
                  57.3f,
                  2,
                  0x0A31};

// A simple object of the named template, made once per world.
SimpleObject* simpleObject(SoldierWorld& w, const std::string& name) {
    const IObjectTemplate* t = objectTemplateManager->getTemplate(name);
    if (t == nullptr) t = w.world.createTemplate("SimpleObject", name);
    return w.world.createObject(t);
}

// Each soldier carries a plain item in slot 1 and the firearm in slot 2, whose zoom and recoil the
// state bits carry while it is in hand.
void giveItems(SoldierWorld& w, QVSoldier* soldier) {
    soldier->setItem(1, simpleObject(w, "rifle"));
    soldier->setItem(2, w.gunTemplate->createObject());
}

void expectNear(const Vec3& got, const Vec3& want, float step) {
    EXPECT_NEAR(got.x, want.x, step);
    EXPECT_NEAR(got.y, want.y, step);
    EXPECT_NEAR(got.z, want.z, step);
}

// Writes the server's newest sample with the mask and reads it into the client; the bits written.
uint32_t send(SoldierWorld& w, unsigned mask, float time, const Vec3* reference = nullptr,
              io::BaseLineData* serverBase = nullptr, io::BaseLineData* clientBase = nullptr) {
    BitStream stream(256);
    if (reference) stream.setReference(reference->x, reference->y, reference->z);
    const uint32_t masks[12] = {mask};
    if (serverBase != nullptr)
        EXPECT_TRUE(
            w.serverManager.getNetUpdateDelta(stream, w.serverId, *serverBase, masks, io::StatePrecisionFull, false));
    else
        EXPECT_TRUE(w.serverManager.getNetUpdate(stream, w.serverId, masks, io::StatePrecisionFull, false));
    stream.setMode(BitStream::ReadMode);
    if (clientBase != nullptr)
        w.clientManager.setNetUpdateDelta(stream, w.clientId, *clientBase, time, false);
    else
        w.clientManager.setNetUpdate(stream, w.clientId, time, false);
    EXPECT_EQ(stream.getReadPos(), stream.getWritePos());
    return stream.getWritePos();
}

TEST(SoldierReplication, EveryPartAloneAndAllTogetherReachTheClientWithinItsQuantisation) {
    std::vector<unsigned> masks;
    for (unsigned bit = 0; bit < 12; ++bit) masks.push_back(1u << bit);
    masks.push_back(0xFFF);
    const Vec3 reference(12.0f, 2.0f, -3.0f);
    const float angleStep = SoldierWorld::kRange * 2.0f / 65535.0f;
    for (unsigned mask : masks)
        for (int withReference = 0; withReference < 2; ++withReference)
            for (int withBaseline = 0; withBaseline < 2; ++withBaseline)
                for (int seated = 0; seated < 2; ++seated) {
                    SCOPED_TRACE(testing::Message() << "mask " << mask << " reference " << withReference << " baseline "
                                                    << withBaseline << " seated " << seated);
                    SoldierWorld w;
                    giveItems(w, w.server);
                    giveItems(w, w.client);
                    if (seated)
                        for (QVSoldier* soldier : {w.server, w.client}) simpleObject(w, "seat")->addChild(soldier);
                    kBase.apply(w.server);
                    w.sample();
                    io::BaseLineData serverBase, clientBase;
                    ASSERT_TRUE(w.serverManager.getBaseLine(serverBase, w.serverId));
                    clientBase = serverBase;
                    kSent.apply(w.server);
                    w.sample();
                    const Mat4 clientBefore = w.client->getAbsoluteTransformation();
                    send(w, mask, 500.0f, withReference ? &reference : nullptr, withBaseline ? &serverBase : nullptr,
                         withBaseline ? &clientBase : nullptr);
                    if (withBaseline) {
                        EXPECT_EQ(clientBase.fill, Soldier::kBaseLineUnits);
                    }
                    const Soldier::UPDATE& s = w.sent();
                    const Soldier::UPDATE& r = w.received();
                    EXPECT_EQ(r.timeStamp, 500.0f);
                    EXPECT_FALSE(r.onGroundObject);
                    if (mask & Soldier::SMPosition) expectNear(r.position, s.position, 0.001f);
                    if (mask & Soldier::SMRotation) expectRotation(r.rotation, s.rotation);
                    if (mask & Soldier::SMSpeed) expectNear(r.speed, s.speed, 0.001f);
                    if (mask & Soldier::SMAcceleration) expectNear(r.acceleration, s.acceleration, 0.0001f);
                    if (mask & Soldier::SMFriction) expectNear(r.friction, s.friction, 0.0001f);
                    if (mask & Soldier::SMTurnLeftRight) {
                        EXPECT_NEAR(r.turnLeftRightAngle, s.turnLeftRightAngle, angleStep);
                        EXPECT_EQ(w.client->getTurnLeftRightAngle(), r.turnLeftRightAngle);
                    }
                    if (mask & Soldier::SMPointUpDown) {
                        EXPECT_NEAR(r.pointUpDownAngle, s.pointUpDownAngle, angleStep);
                        EXPECT_EQ(w.client->getPointUpDownAngle(), r.pointUpDownAngle);
                    }
                    if (mask & Soldier::SMLowerBody) {
                        EXPECT_EQ(r.lowerBodyState, 3);
                        // State 3 climbs; a hit arriving with it makes the soldier let go of the
                        // ladder, which puts the bodies back into their default states.
                        const bool hit = (mask & Soldier::SMHitPoints) != 0;
                        EXPECT_EQ(w.client->getLowerBody().getCurrentState(), hit ? 0 : 3);
                        EXPECT_EQ(w.client->getIsClimbing(), !hit);
                    }
                    if (mask & Soldier::SMUpperBody) {
                        EXPECT_EQ(r.upperBodyState, 5);
                        // Stored, not forced, while the acceleration travels with it.
                        EXPECT_EQ(w.client->getUpperBody().getCurrentState(), mask & Soldier::SMAcceleration ? 0 : 5);
                    }
                    if (mask & Soldier::SMHitPoints) {
                        EXPECT_EQ(r.hitPoints, 58u);  // rounded up
                        EXPECT_EQ(SoldierWorld::armorOf(w.client)->getHitPoints(), 58.0f);
                    }
                    if (mask & Soldier::SMActiveItem) {
                        EXPECT_EQ(r.activeItem, 2);
                        EXPECT_EQ(w.client->getActiveItem(), 2);
                    }
                    if (mask & Soldier::SMStateBits) {
                        EXPECT_EQ(r.stateBits, 0x0A31);
                        EXPECT_TRUE(w.client->getIsParachuting());
                        EXPECT_EQ(w.client->getRecoilCount(), 0x0A);
                    }
                    // The first update places a soldier without a parent; a seated one never moves.
                    const Mat4& now = w.client->getAbsoluteTransformation();
                    if (seated) {
                        for (int i = 0; i < 16; ++i) EXPECT_EQ(now[i], clientBefore[i]) << i;
                    } else {
                        const Mat4 want = transformation(r.rotation, r.position);
                        for (int i = 0; i < 16; ++i) EXPECT_NEAR(now[i], want[i], 1e-5f) << i;
                    }
                }
}

// A changed speed of the given length alone: 13 bits of mask and flag, then the coded vector.
TEST(SoldierReplication, BitCountsOfEachCodingAreExact) {
    struct Case {
        float length;
        uint32_t bits;
    };
    for (const Case& c : {Case{1.5f, 38}, Case{40.0f, 62}, Case{600.0f, 98}}) {
        SCOPED_TRACE(c.length);
        SoldierWorld w;
        w.server->getPhysicsNode()->setPositionalSpeed(Vec3(0.0f, c.length, 0.0f));
        EXPECT_EQ(w.sample(), Soldier::SMSpeed);
        EXPECT_EQ(send(w, Soldier::SMSpeed, 1.0f), 13u + c.bits);
        expectNear(w.received().speed, Vec3(0.0f, c.length, 0.0f), 0.001f);
    }
    SoldierWorld w;
    EXPECT_EQ(send(w, 0, 1.0f), 13u);
    // Eight states take 4 bits each; the state bits 13, the active item 32.
    w.server->getLowerBody().setCurrentState(7);
    w.server->getUpperBody().setCurrentState(4);
    w.sample();
    EXPECT_EQ(send(w, Soldier::SMLowerBody | Soldier::SMUpperBody, 2.0f), 13u + 8u);
    EXPECT_EQ(send(w, Soldier::SMStateBits | Soldier::SMActiveItem, 3.0f), 13u + 13u + 32u);
    // Hit points up to 100 take the 7 bits of 101; a mask with everything fits its estimate.
    EXPECT_EQ(send(w, Soldier::SMHitPoints, 4.0f), 13u + 7u);
    EXPECT_EQ(Soldier::estimateBits(0xFFF), 12u + 36 + 96 + 36 + 36 + 36 + 16 + 16 + 8 + 8 + 8 + 32 + 16);
    EXPECT_EQ(Soldier::estimateBits(0), 12u);
    // A value from 0 to n takes the fewest bits k with 2^k - 1 >= n.
    const uint32_t widths[][2] = {{0, 0},   {1, 1},   {2, 2},          {3, 2},           {4, 3},
                                  {7, 3},   {8, 4},   {100, 7},        {0x7FFFFFFF, 31}, {0x80000000, 32},
                                  {255, 8}, {256, 9}, {0xFFFFFFFF, 32}};
    for (const auto& [n, k] : widths) EXPECT_EQ(Soldier::bitsFor(n), k) << n;
}

// A record that goes in at once, without each write's checks, where the stream has the room for
// the largest, leaves what its writes one by one leave (expectWrittenAlike), also the answer, the
// count of bits, the baseline's cursor and the warning: for every part alone and all together,
// with and without a reference, a gap list and a baseline (also one at a cursor without room for
// its record),
// for vectors and rotations out of range or not a number and angles, states and hit points past
// their bounds, at bit offsets across a word of other bits.
TEST(SoldierReplication, AWholeRecordAtOnceLeavesWhatItsWritesOneByOneLeave) {
    // Static: the cases' setters take them without a capture.
    static const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    static const float justAbove = std::nextafter(SoldierWorld::kRange, 1000.0f);
    struct Case {
        const char* name;
        void (*set)(Soldier::UPDATE&);
    };
    const Case cases[] = {
        {"as sampled", [](Soldier::UPDATE&) {}},
        {"vectors and rotation out of range",
         [](Soldier::UPDATE& r) {
             r.position = Vec3(nan, 1e9f, 2.0f);
             r.speed = Vec3(-inf, 0.0f, 0.0f);
             r.friction = Vec3(0.0f, nan, 0.0f);
             r.rotation = Quat(3.0f, nan, -0.5f, -1.0f);
             r.onGroundObject = true;
         }},
        {"angles at the range",
         [](Soldier::UPDATE& r) { r.turnLeftRightAngle = r.pointUpDownAngle = -SoldierWorld::kRange; }},
        {"an angle past the range", [](Soldier::UPDATE& r) { r.pointUpDownAngle = justAbove; }},
        {"an angle not a number", [](Soldier::UPDATE& r) { r.turnLeftRightAngle = nan; }},
        {"a state past the machine's", [](Soldier::UPDATE& r) { r.upperBodyState = 8; }},
        {"hit points past the maximum", [](Soldier::UPDATE& r) { r.hitPoints = 101; }},
    };
    const Vec3 reference(12.0f, 2.0f, -3.0f);
    std::vector<unsigned> masks{0xFFF, Soldier::kGhostStateMask};
    for (unsigned bit = 0; bit < Soldier::kMaskBits; ++bit) masks.push_back(1u << bit);
    SoldierWorld w;
    kBase.apply(w.server);
    w.sample();
    io::BaseLineData base;
    ASSERT_TRUE(w.serverComponent()->getBaseLine(base));
    kSent.apply(w.server);
    w.sample();
    const Soldier::UPDATE sampled = w.sent();
    for (const Case& c : cases) {
        Soldier::UPDATE& record = w.serverComponent()->ring()[w.serverComponent()->mNewestIndex];
        record = sampled;
        c.set(record);
        for (int withReference = 0; withReference < 2; ++withReference)
            for (bool gaps : {false, true})
                for (uint16_t cursor : {uint16_t(0xFFFF), uint16_t(0), uint16_t(Soldier::kLastBaseLineCursor + 1)})
                    for (unsigned mask : masks)
                        for (uint32_t offset = 0; offset < 64; offset += 9) {
                            SCOPED_TRACE(testing::Message()
                                         << c.name << ", reference " << withReference << ", gaps " << gaps
                                         << ", cursor " << cursor << ", mask " << mask << ", offset " << offset);
                            expectWrittenAlike(offset, withReference ? &reference : nullptr, gaps, [&](BitStream& s) {
                                io::BaseLineData written = base;
                                written.fill = cursor;
                                Soldier::getBitsWrittenThisFrame();
                                w.world.channel.str("");
                                WriteOutcome outcome;
                                outcome.written = w.serverComponent()->getNetUpdate(
                                    s, cursor == 0xFFFF ? nullptr : &written, mask, io::StatePrecisionFull);
                                outcome.counted = Soldier::getBitsWrittenThisFrame();
                                outcome.cursor = written.fill;
                                outcome.lines = w.world.takeChannel();
                                return outcome;
                            });
                        }
    }
}

// Values outside their coding fail the whole update: nothing is counted and the stream error is
// cleared again.
TEST(SoldierReplication, ValuesOutsideTheirCodingFailTheUpdate) {
    const float justAbove = std::nextafter(SoldierWorld::kRange, 1000.0f);
    struct Case {
        const char* what;
        void (*set)(SoldierWorld&, float);
        float value;
        unsigned mask;
        bool written;
        const char* message;
    };
    const Case cases[] = {
        {"angle R", [](SoldierWorld& w, float v) { w.server->setTurnLeftRightAngle(v); }, SoldierWorld::kRange,
         Soldier::SMTurnLeftRight, true, ""},
        {"angle -R", [](SoldierWorld& w, float v) { w.server->setPointUpDownAngle(v); }, -SoldierWorld::kRange,
         Soldier::SMPointUpDown, true, ""},
        {"angle above R", [](SoldierWorld& w, float v) { w.server->setTurnLeftRightAngle(v); }, justAbove,
         Soldier::SMTurnLeftRight, false, "float value out of range (-scale, scale): scale = 90 value = 90"},
        {"state 8", [](SoldierWorld&, float) {}, 8.0f, Soldier::SMLowerBody, false,
         "\nSTREAM_WARNING: Value out of bounds val: 8 lower 0 upper: 7"},
        {"no state", [](SoldierWorld& w, float v) { w.server->getUpperBody().setCurrentState(int(v)); }, -1.0f,
         Soldier::SMUpperBody, false, "Value out of bounds val: 4294967295 lower 0 upper: 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoldierWorld w;
        c.set(w, c.value);
        w.sample();
        // A state the machine lacks is never sampled: it is put into the record itself.
        if (c.mask == Soldier::SMLowerBody)
            w.serverComponent()->ring()[w.serverComponent()->mNewestIndex].lowerBodyState = 8;
        Soldier::getBitsWrittenThisFrame();
        BitStream stream(64);
        const uint32_t masks[12] = {c.mask};
        EXPECT_EQ(w.serverManager.getNetUpdate(stream, w.serverId, masks, io::StatePrecisionFull, false), c.written);
        EXPECT_FALSE(stream.hasError());
        EXPECT_NE(w.world.takeChannel().find(c.message), std::string::npos);
        EXPECT_EQ(Soldier::getBitsWrittenThisFrame() > 0, c.written);
        if (c.written) {
            stream.setMode(BitStream::ReadMode);
            w.clientManager.setNetUpdate(stream, w.clientId, 1.0f, false);
            EXPECT_NEAR(c.mask == Soldier::SMTurnLeftRight ? w.client->getTurnLeftRightAngle()
                                                           : w.client->getPointUpDownAngle(),
                        c.value, 0.01f);
        }
    }
}

TEST(SoldierReplication, TooLittleRoomWritesNothing) {
    SoldierWorld w;
    BitStream stream(64);
    stream.setByteLimit(6);  // 48 bits
    const uint32_t all[12] = {0xFFF}, speed[12] = {Soldier::SMSpeed}, item[12] = {Soldier::SMActiveItem};
    EXPECT_FALSE(w.serverManager.getNetUpdate(stream, w.serverId, all, io::StatePrecisionFull, false));
    EXPECT_FALSE(w.serverManager.getNetUpdate(stream, w.serverId, speed, io::StatePrecisionFull, false));  // 108
    EXPECT_EQ(stream.getWritePos(), 0u);
    EXPECT_TRUE(w.serverManager.getNetUpdate(stream, w.serverId, item, io::StatePrecisionFull, false));  // 20
    EXPECT_EQ(stream.getWritePos(), 13u + 32u);
}

// Hit points and the soldier's death; a dead soldier's negative hit points travel as 0.
TEST(SoldierReplication, HitPointsRoundUpAndTheClientDiesWithThem) {
    SoldierWorld w;
    IArmor* serverArmor = SoldierWorld::armorOf(w.server);
    IArmor* clientArmor = SoldierWorld::armorOf(w.client);
    serverArmor->setHitPoints(99.2f);
    EXPECT_EQ(w.sample() & Soldier::SMHitPoints, 0u);  // 99.2 and 100 are both 100
    serverArmor->setHitPoints(40.0f);
    EXPECT_EQ(w.sample(), Soldier::SMHitPoints);
    send(w, Soldier::SMHitPoints, 1.0f);
    EXPECT_EQ(clientArmor->getHitPoints(), 40.0f);
    EXPECT_FALSE(w.client->getIsDead());
    serverArmor->setHitPoints(-5.0f);
    w.sample();
    EXPECT_EQ(w.sent().hitPoints, 0u);
    EXPECT_EQ(send(w, Soldier::SMHitPoints, 2.0f), 13u + 7u);
    EXPECT_EQ(clientArmor->getHitPoints(), 0.0f);
    EXPECT_TRUE(w.client->getIsDead());
}

// Streams written by hand: what the reader cuts, refuses or takes as it comes.
struct HandWritten : ::testing::Test {
    // Reads the stream into the client soldier; the channel text.
    std::string read(BitStream& stream, float time = 1.0f) {
        stream.setMode(BitStream::ReadMode);
        w.clientManager.setNetUpdate(stream, w.clientId, time, false);
        return w.world.takeChannel();
    }
    SoldierWorld w;
};

TEST_F(HandWritten, TheReaderCutsRefusesAndSignExtends) {
    {
        // An active item of 255 is -1: no item.
        giveItems(w, w.client);
        w.client->enableItemForceNetwork(1);
        BitStream stream(16);
        stream.writeUInt(Soldier::SMActiveItem, 12);
        stream.writeUInt(0, 1);
        stream.writeUInt(255, 32);
        EXPECT_EQ(read(stream), "");
        EXPECT_EQ(w.received().activeItem, 255);
        EXPECT_EQ(w.client->getActiveItem(), -1);
    }
    {
        // More hit points than the armour holds are cut to its maximum.
        BitStream stream(16);
        stream.writeUInt(Soldier::SMHitPoints, 12);
        stream.writeUInt(0, 1);
        stream.writeUInt(127, 7);
        read(stream, 2.0f);
        EXPECT_EQ(w.received().hitPoints, 100u);
        EXPECT_EQ(SoldierWorld::armorOf(w.client)->getHitPoints(), 100.0f);
    }
    {
        // A state the machine does not have never reaches the body: the update is refused whole and
        // the ring is as it was.
        w.client->getLowerBody().setCurrentState(2);
        const uint32_t count = w.clientComponent()->mSampleCount;
        BitStream stream(16);
        stream.writeUInt(Soldier::SMLowerBody | Soldier::SMStateBits, 12);
        stream.writeUInt(0, 1);
        stream.writeUInt(9, 4);
        stream.writeUInt(0x1FFF, 13);
        const std::string text = read(stream, 3.0f);
        EXPECT_NE(text.find("Value out of bounds val: 9 lower 0 upper: 7"), std::string::npos);
        EXPECT_NE(text.find("\nFORMAT_ERROR: error reading data"), std::string::npos);
        EXPECT_EQ(w.client->getLowerBody().getCurrentState(), 2);
        EXPECT_EQ(w.clientComponent()->mSampleCount, count);
        EXPECT_NE(w.received().timeStamp, 3.0f);
    }
    {
        // A stream that ends inside the fields: nothing is applied or kept.
        BitStream stream(16);
        stream.writeUInt(Soldier::SMActiveItem, 12);
        stream.writeUInt(0, 1);
        stream.writeUInt(2, 8);
        const std::string text = read(stream, 4.0f);
        EXPECT_NE(text.find("Buffer underrun numBits 32"), std::string::npos);
        EXPECT_NE(text.find("error reading data"), std::string::npos);
        EXPECT_EQ(w.client->getActiveItem(), -1);
    }
    {
        // Raw floats that are no numbers are refused.
        BitStream stream(32);
        stream.writeUInt(Soldier::SMPosition, 12);
        stream.writeUInt(0, 1);
        stream.writeUInt(0, 2);
        stream.writeFullVector(Vec3(std::nanf(""), 0.0f, 0.0f));
        EXPECT_NE(read(stream, 5.0f).find("error reading data"), std::string::npos);
        EXPECT_TRUE(std::isfinite(w.client->getAbsolutePosition().x));
    }
}

// The ground-object bit: real only with the acceleration; it sets the network manager's special
// prediction and keeps the samples of a reset.
TEST(SoldierReplication, TheGroundObjectBitTravelsOnlyWithTheAcceleration) {
    SoldierWorld w;
    SimpleObject* ship = simpleObject(w, "ship");
    w.server->setGroundObject(ship);
    w.server->getPhysicsNode()->setPositionalAcceleration(Vec3(0, 0, 1));
    EXPECT_EQ(w.sample(), Soldier::SMAcceleration);  // standing on it raises no bit itself
    w.clientManager.setUseSpecialSoldierPredict(false);
    // A ghost update lacks 0x200: the flag bit is 0 and the special prediction stays as it is.
    BitStream ghost(64);
    const uint32_t all[12] = {0xFFF};
    ASSERT_TRUE(w.serverManager.getNetUpdate(ghost, w.serverId, all, io::StatePrecisionGhost, true));
    ghost.setMode(BitStream::ReadMode);
    EXPECT_EQ(ghost.readUInt(12), 0x9FDu);
    EXPECT_EQ(ghost.readUInt(1), 0u);
    ghost.setPosition({0, BitStream::ReadMode});
    w.clientManager.setNetUpdate(ghost, w.clientId, 1.0f, false);
    EXPECT_FALSE(w.clientManager.getUseSpecialSoldierPredict());
    EXPECT_FALSE(w.received().onGroundObject);
    // With 0x200 the bit is 1: the special prediction is on, and a reset keeps the samples.
    send(w, Soldier::SMAcceleration, 2.0f);
    EXPECT_TRUE(w.clientManager.getUseSpecialSoldierPredict());
    EXPECT_TRUE(w.received().onGroundObject);
    EXPECT_EQ(w.clientComponent()->mSampleCount, 2u);
    BitStream stream(64);
    const uint32_t accel[12] = {Soldier::SMAcceleration};
    ASSERT_TRUE(w.serverManager.getNetUpdate(stream, w.serverId, accel, io::StatePrecisionFull, false));
    stream.setMode(BitStream::ReadMode);
    w.clientManager.setNetUpdate(stream, w.clientId, 3.0f, true);  // reset asked for
    EXPECT_EQ(w.clientComponent()->mSampleCount, 3u);
    // Without the bit a reset starts the samples over.
    w.server->setGroundObject(nullptr);
    w.server->getPhysicsNode()->setPositionalAcceleration(Vec3(0, 0, 2));
    w.sample();
    BitStream again(64);
    ASSERT_TRUE(w.serverManager.getNetUpdate(again, w.serverId, accel, io::StatePrecisionFull, false));
    again.setMode(BitStream::ReadMode);
    w.clientManager.setNetUpdate(again, w.clientId, 4.0f, true);
    EXPECT_EQ(w.clientComponent()->mSampleCount, 1u);
    EXPECT_FALSE(w.clientManager.getUseSpecialSoldierPredict());
}

TEST(SoldierReplication, TheRingKeepsSixteenAndTheStatisticsLineNamesTheSoldier) {
    SoldierWorld w;
    for (int i = 0; i < 17; ++i) send(w, 0, 100.0f * i);
    EXPECT_EQ(w.clientComponent()->mSampleCount, 16u);
    EXPECT_EQ(w.clientComponent()->ring()[w.clientComponent()->mOldestIndex].timeStamp, 100.0f);
    EXPECT_EQ(w.received().timeStamp, 1600.0f);
    w.world.takeChannel();
    w.clientManager.setDumpNetworkDebugStats(true);
    send(w, 0, 2500.0f);
    const std::string text = w.world.takeChannel();
    const std::string id = std::to_string(w.clientComponent()->getNetworkId());
    EXPECT_EQ(text.rfind("\nSTREAM_LOG: SNU Infantry id: " + id + " timeStamp 2.5 deltaTime ", 0), 0u) << text;
}

// Without an animation state machine the states cannot travel: both sides fail the update.
TEST(SoldierReplication, WithoutAStateMachineTheStatesFailOnBothSides) {
    SoldierWorld w;
    BitStream stream(64);
    const uint32_t masks[12] = {Soldier::SMLowerBody};
    vosk::anim::AnimationStateMachine::close();
    EXPECT_FALSE(w.serverManager.getNetUpdate(stream, w.serverId, masks, io::StatePrecisionFull, false));
    EXPECT_NE(w.world.takeChannel().find("\nFORMAT_ERROR: No animstatemachine found"), std::string::npos);
    BitStream hand(16);
    hand.writeUInt(Soldier::SMUpperBody, 12);
    hand.writeUInt(0, 1);
    hand.setMode(BitStream::ReadMode);
    w.clientManager.setNetUpdate(hand, w.clientId, 1.0f, false);
    const std::string text = w.world.takeChannel();
    EXPECT_NE(text.find("No animstatemachine found"), std::string::npos);
    EXPECT_NE(text.find("error reading data"), std::string::npos);
    EXPECT_TRUE(w.clientComponent()->mFirstUpdatePending);
}

// A template without turn angles sends every angle as 0.
TEST(SoldierReplication, ATemplateWithoutTurnAnglesSendsZeroAngles) {
    SoldierWorld w;
    w.soldierTemplate->setTurnLeftRightAngle(0.0f, 0.0f);
    w.server->setTurnLeftRightAngle(25.0f);
    w.sample();
    w.client->setTurnLeftRightAngle(3.0f);
    EXPECT_EQ(send(w, Soldier::SMTurnLeftRight, 1.0f), 13u + 16u);
    EXPECT_EQ(w.client->getTurnLeftRightAngle(), 0.0f);
}

TEST(SoldierReplication, TheBaselineTakesRecordsUpToCursor440) {
    SoldierWorld w;
    io::BaseLineData baseline;
    baseline.fill = 440;
    EXPECT_TRUE(w.serverComponent()->getBaseLine(baseline));
    EXPECT_EQ(baseline.fill, 512);
    baseline.fill = 441;
    EXPECT_FALSE(w.serverComponent()->getBaseLine(baseline));
    EXPECT_EQ(w.world.takeChannel(), "\nSTREAM_DEBUG: baseLine offset out of bounds 441 baseLinedatasize 72");
    // The rotation and the angles follow the four vectors.
    w.server->setAbsoluteTransformation(transformation(axisRotation(0, 0, 1, 90), Vec3(1, 2, 3)));
    w.server->setTurnLeftRightAngle(7.0f);
    w.sample();
    baseline.fill = 0;
    ASSERT_TRUE(w.serverComponent()->getBaseLine(baseline));
    float floats[18];
    for (int i = 0; i < 18; ++i) {
        uint32_t bits = 0;
        for (int b = 0; b < 4; ++b) bits |= uint32_t(baseline.data[4 * i + b]) << (8 * b);
        std::memcpy(&floats[i], &bits, 4);
    }
    EXPECT_EQ(floats[0], 1.0f);
    EXPECT_EQ(floats[2], 3.0f);
    EXPECT_NEAR(floats[14], std::sqrt(0.5f), 1e-6f);  // rotation z
    EXPECT_EQ(floats[17], 7.0f);
}

}  // namespace

// What the sampler keeps from one sample to the next must never hide a change: a soldier sampled
// twice unchanged raises nothing; turned to a new rotation, back to the first one, and then only
// moved, it raises the rotation bit for each turn (with the rotation fromMat gives for the matrix)
// and the position bit alone for the move. A soldier first sampled without armor and given one
// later raises its hit points bit once the armor's points differ.
TEST(SoldierReplication, TheSamplersRememberedPartsFollowEveryChange) {
    SoldierWorld w;
    kBase.apply(w.server);
    w.sample();
    EXPECT_EQ(w.sample(), 0u);
    const Mat4 first = transformation(kBase.rotation, kBase.position);
    const Mat4 turned = transformation(axisRotation(0, 1, 0, 120), kBase.position);
    struct Step {
        const char* what;
        Mat4 matrix;
        unsigned bits;
    };
    Mat4 moved = first;
    moved(3, 1) += 0.5f;
    Mat4 skewed = turned;  // one element fromMat reads
    skewed(2, 1) += 0.25f;
    for (const Step& step : {Step{"turned", turned, Soldier::SMRotation}, Step{"skewed", skewed, Soldier::SMRotation},
                             Step{"back", first, Soldier::SMRotation}, Step{"moved", moved, Soldier::SMPosition},
                             Step{"still", moved, 0u}}) {
        SCOPED_TRACE(step.what);
        w.server->setAbsoluteTransformation(step.matrix);
        EXPECT_EQ(w.sample(), step.bits);
        Quat expected;
        expected.fromMat(step.matrix);
        EXPECT_EQ(std::memcmp(&w.sent().rotation, &expected, sizeof(Quat)), 0);
    }

    w.soldierTemplate->setHasArmor(false);
    QVSoldier* bare = w.makeSoldier();
    ASSERT_EQ(SoldierWorld::armorOf(bare), nullptr);
    const uint16_t id = w.serverManager.addObject(bare);
    const auto sampleBare = [&] {
        io::NetworkableStateMask masks;
        w.serverManager.updateStateMask(w.serverManager.getDescriptor(id), &masks);
        return masks.masks[0] & Soldier::SMHitPoints;
    };
    sampleBare();
    EXPECT_EQ(sampleBare(), 0u);
    w.soldierTemplate->setArmorComponent(bare);
    SoldierWorld::armorOf(bare)->setHitPoints(40.0f);
    EXPECT_EQ(sampleBare(), Soldier::SMHitPoints);
    EXPECT_EQ(SoldierWorld::componentOf(bare)->ring()[SoldierWorld::componentOf(bare)->mNewestIndex].hitPoints, 40u);
}
