// The simple object's state through a real bit stream into a client's copy: every mask bit alone
// and all together, with and without the stream's reference position and a baseline, a mobile or a
// static node, with armour or none; the exact bit counts, the hit-point rules, the baseline record,
// the first update and the authority flag, and prediction in every mode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ObjectWorld.h"

using namespace object_world;
using camera_world::expectWrittenAlike;
using camera_world::WriteOutcome;
using vosk::zarn::io::BitStream;
using SNet = SimpleObjectNetworkable;

namespace {

// The two ends of one replication, both made from the same template. sent() and received() refer
// to the newest slot of a ring, so they mean something only after a sample or an update, and a
// later one moves them on to another record.
struct Pair {
    SimpleObject* server = nullptr;
    SimpleObject* client = nullptr;
    SNet* serverComponent() const { return componentOf<SNet>(server); }
    SNet* clientComponent() const { return componentOf<SNet>(client); }
    const SNet::UPDATE& sent() const { return serverComponent()->ring()[serverComponent()->mNewestIndex]; }
    const SNet::UPDATE& received() const { return clientComponent()->ring()[clientComponent()->mNewestIndex]; }
};

struct SimpleReplication : ::testing::Test {
    // Makes a server and a client object of a new template. A negative maxHitPoints gives objects
    // without armour, and mobile decides whether the physics vectors and the sleep flag travel.
    Pair pair(bool mobile, float maxHitPoints, io::PredictionMode mode = io::PMLinear) {
        const std::string name = "t" + std::to_string(mTemplates++);
        SimpleObjectTemplate* t = w.simpleTemplate(name, mobile, maxHitPoints, mode);
        Pair p{w.make(t), w.make(t)};
        // Without this the client would hold back received hit points and sleep, as the authority
        // test shows.
        p.client->getNetworkable()->setAuthority(false);
        return p;
    }
    // The server object takes this state; sampling gives the mask of what changed.
    static unsigned move(const Pair& p, const Quat& rotation, const Vec3& position, float hitPoints = 0.0f,
                         unsigned char menu = 0, bool withMotion = true) {
        p.server->setAbsoluteTransformation(transformation(rotation, position));
        // Motion is set only on a mobile node. withMotion = false leaves the node's vectors as
        // they are, which lets a caller change the place, hit points and menu alone.
        if (IPhysicsNode* node = p.server->getPhysicsNode(); node != nullptr && node->getIsMobile() && withMotion) {
            node->setPositionalSpeed(Vec3(1.5f, -2.25f, 0.125f));
            node->setPositionalAcceleration(Vec3(0.05f, -0.0125f, 0.0f));
            node->setRotationalSpeed(Vec3(0.25f, 3.0f, -0.5f));
            node->setRotationalAcceleration(Vec3(-0.02f, 0.0f, 0.0075f));
            node->setPositionalFriction(Vec3(0.01f, 0.02f, 0.03f));
            node->setRotationalFriction(Vec3(0.04f, 0.0f, 0.005f));
            // Puts the node to sleep, so that the sleep flag has something to carry; the authority
            // test asserts that the sample taken here says sleeping.
            node->setSleepiness(-1);
        }
        if (IArmor* armor = armorOf(p.server)) armor->setHitPoints(hitPoints);
        p.server->setMenuVisibleForTeam(menu);
        unsigned mask = 0;
        // This call also takes the sample that send() writes. A change made to the server object
        // after it does not travel until the next move().
        p.serverComponent()->updateStateMask(&mask);
        return mask;
    }
    // Writes the server's newest sample with the mask and reads it into the client; the bits
    // written after the mask.
    static uint32_t send(const Pair& p, unsigned mask, float time, const Vec3* reference = nullptr,
                         io::BaseLineData* serverBase = nullptr, io::BaseLineData* clientBase = nullptr) {
        BitStream stream(512);
        // The reference is set once on the stream that is both written and read, so both
        // directions use the same one.
        if (reference) stream.setReference(reference->x, reference->y, reference->z);
        // The mask passed in decides what is written, not the one that move() returned, so a test
        // can send any bits it likes.
        EXPECT_TRUE(p.serverComponent()->getNetUpdate(stream, serverBase, mask, io::StatePrecisionGhost));
        stream.setMode(BitStream::ReadMode);
        p.clientComponent()->setNetUpdate(stream, time, false, clientBase);
        // The reader must stop exactly where the writer did. A field read with another width or
        // skipped on one side shows here, even if the values happen to look right.
        EXPECT_EQ(stream.getReadPos(), stream.getWritePos());
        // The mask's 11 bits are taken off, so the counts in the tests are those of the fields
        // alone.
        return stream.getWritePos() - SNet::kMaskBits;
    }

    ObjectWorld w;
    // Numbers the templates from 0, so the first pair of a test is always made from \"t0\", a name
    // that some expected messages contain.
    int mTemplates = 0;
};

void expectNear(const Vec3& got, const Vec3& want, float step, const char* what) {
    EXPECT_NEAR(got.x, want.x, step) << what;
    EXPECT_NEAR(got.y, want.y, step) << what;
    EXPECT_NEAR(got.z, want.z, step) << what;
}

TEST_F(SimpleReplication, EveryMaskBitReachesTheClientInEveryForm) {
    // A turn of 200 degrees has w = cos(100 degrees), about -0.17. The negative w matters because
    // a reader that rebuilt it from the other three components alone would lose its sign.
    const Quat turned = axisRotation(0.0f, 0.6f, 0.8f, 200.0f);  // w < 0
    const Vec3 reference(100.0f, 20.0f, -50.0f);
    // Within half a unit of the reference on each axis, close enough for the short position form,
    // which takes 38 bits and not 98.
    const Vec3 near(100.4f, 20.3f, -49.5f);
    std::vector<unsigned> masks;
    // The mask has eleven bits, so the list holds each bit alone and then 0x7FF, all of them
    // together.
    for (unsigned bit = 0; bit < 11; ++bit) masks.push_back(1u << bit);
    masks.push_back(0x7FF);
    for (int mobile = 0; mobile < 2; ++mobile)
        for (float maximum : {-1.0f, 100.0f})
            for (int withReference = 0; withReference < 2; ++withReference)
                for (int withBaseline = 0; withBaseline < 2; ++withBaseline) {
                    SCOPED_TRACE(testing::Message() << "mobile " << mobile << " armour " << maximum << " reference "
                                                    << withReference << " baseline " << withBaseline);
                    Pair p = pair(mobile != 0, maximum);
                    // A baseline record that both sides hold, taken before the object moved.
                    p.server->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(99.0f, 20.0f, -50.0f)));
                    // Motion is left out here so that the later move() with motion changes the
                    // vectors and their mask bits show.
                    move(p, Quat(0, 0, 0, 1), Vec3(99.0f, 20.0f, -50.0f), 40.0f, 0, false);
                    io::BaseLineData serverBase;
                    ASSERT_TRUE(p.serverComponent()->getBaseLine(serverBase));
                    // A baseline record is 25 floats of 4 bytes, and the cursor moves on by its
                    // whole size.
                    ASSERT_EQ(serverBase.fill, 100);
                    const unsigned changed = move(p, turned, near, 55.0f, 2);
                    // 0x403 is rotation, position and menu visibility, which change for every
                    // object. 0x3EC is the three pairs of speeds, accelerations and frictions with
                    // the sleep flag, which only a mobile node has. 0x10 is the hit points, which
                    // need armour.
                    EXPECT_EQ(changed & 0x403u, 0x403u);
                    EXPECT_EQ((changed & 0x3ECu) != 0, mobile != 0);
                    EXPECT_EQ((changed & 0x10u) != 0, maximum >= 0.0f);
                    for (unsigned mask : masks) {
                        SCOPED_TRACE(testing::Message() << "mask " << mask);
                        // The client starts from a copy that differs in every field.
                        send(p, 0x7FF, 1.0f);
                        move(p, Quat(0, 0, 0, 1), Vec3(0, 0, 0), 3.0f, 1, false);
                        send(p, 0x7FF, 2.0f);
                        // A copy and not a reference, because received() refers to a slot of the
                        // ring and the next update goes on to another. The fields whose bits are
                        // not sent are compared with it.
                        const SNet::UPDATE before = p.received();
                        move(p, turned, near, 55.0f, 2);
                        // The client gets the very record that the server holds. Values coded
                        // against a baseline come out right only if both sides use the same one.
                        io::BaseLineData clientBase = serverBase;
                        // getBaseLine() left the cursor at 100, behind the record. Both go back to
                        // 0 so that the record itself is used.
                        serverBase.fill = clientBase.fill = 0;
                        const uint32_t bits =
                            send(p, mask, 1000.0f, withReference ? &reference : nullptr,
                                 withBaseline ? &serverBase : nullptr, withBaseline ? &clientBase : nullptr);
                        if (withBaseline) {
                            // Both cursors pass over the whole record, whichever bits the mask
                            // has.
                            EXPECT_EQ(serverBase.fill, 100);
                            EXPECT_EQ(clientBase.fill, 100);
                        }
                        const SNet::UPDATE& sent = p.sent();
                        const SNet::UPDATE& got = p.received();
                        EXPECT_EQ(got.time, 1000.0f);
                        if (mask == 0x400) {
                            // Two bits are enough for the menu visibility values 0 to 3 that these
                            // tests use.
                            EXPECT_EQ(bits, 2u);
                        }
                        if (mask == 0x001) {
                            // 97 bits are three 32-bit floats and one more bit, although four
                            // components have to arrive, w with its sign among them.
                            EXPECT_EQ(bits, 97u);
                        }
                        if (mask == 0x002 && !withBaseline) {
                            // Only counted without a baseline, since with one this test checks the
                            // position that arrives but not its size.
                            EXPECT_EQ(bits, withReference ? 38u : 98u);
                        }
                        if (mask == 0x010) {
                            // A maximum of 100 needs 7 bits. Without armour the bit in the mask is
                            // followed by nothing.
                            EXPECT_EQ(bits, maximum >= 0.0f ? 7u : 0u);
                        }
                        if (mask == 0x080) {
                            // The sleep flag is a single bit, and a static object writes nothing
                            // for it even when the mask asks.
                            EXPECT_EQ(bits, mobile ? 1u : 0u);
                        }
                        // A field that was not sent has to be carried over from the previous
                        // record unchanged, so the other branch asks for equality and not for
                        // nearness.
                        if (mask & 0x002)
                            expectNear(got.position, near, SNet::kPositionPrecision, "position");
                        else
                            EXPECT_TRUE(got.position == before.position);
                        if (mask & 0x001) {
                            EXPECT_NEAR(got.rotation.x, sent.rotation.x, 1e-6f);
                            EXPECT_NEAR(got.rotation.y, sent.rotation.y, 1e-6f);
                            EXPECT_NEAR(got.rotation.z, sent.rotation.z, 1e-6f);
                            EXPECT_NEAR(got.rotation.w, sent.rotation.w, 1e-6f);
                            EXPECT_LT(got.rotation.w, 0.0f);
                        } else {
                            EXPECT_EQ(got.rotation.w, before.rotation.w);
                        }
                        // Checks one physics vector: sent for a mobile object within the coding's
                        // step, otherwise carried over from before. A static object lands in the
                        // second branch even with the mask bit set, since its physics parts do not
                        // travel.
                        const auto vector = [&](unsigned bit, const Vec3& g, const Vec3& s, const Vec3& b, float step,
                                                const char* what) {
                            if (mobile && (mask & bit))
                                expectNear(g, s, step, what);
                            else
                                EXPECT_TRUE(g == b) << what;
                        };
                        vector(0x004, got.positionalSpeed, sent.positionalSpeed, before.positionalSpeed,
                               SNet::kSpeedPrecision, "positional speed");
                        vector(0x020, got.positionalAcceleration, sent.positionalAcceleration,
                               before.positionalAcceleration, SNet::kFinePrecision, "positional acceleration");
                        vector(0x008, got.rotationalSpeed, sent.rotationalSpeed, before.rotationalSpeed,
                               SNet::kSpeedPrecision, "rotational speed");
                        vector(0x040, got.rotationalAcceleration, sent.rotationalAcceleration,
                               before.rotationalAcceleration, SNet::kFinePrecision, "rotational acceleration");
                        vector(0x100, got.positionalFriction, sent.positionalFriction, before.positionalFriction,
                               SNet::kFinePrecision, "positional friction");
                        vector(0x200, got.rotationalFriction, sent.rotationalFriction, before.rotationalFriction,
                               SNet::kFinePrecision, "rotational friction");
                        EXPECT_EQ(got.sleeping, mobile && (mask & 0x080) ? sent.sleeping : before.sleeping);
                        // Needs both the armour and the bit: 55 arrives then, and otherwise the
                        // record keeps the hit points it had.
                        EXPECT_EQ(got.hitPoints, maximum >= 0.0f && (mask & 0x010) ? 55u : before.hitPoints);
                        EXPECT_EQ(got.menuVisibleForTeam, mask & 0x400 ? 2 : before.menuVisibleForTeam);
                        // Hit points and menu visibility are applied to the client's object at once.
                        if (maximum >= 0.0f && (mask & 0x010)) {
                            EXPECT_EQ(armorOf(p.client)->getHitPoints(), 55.0f);
                        }
                        if (mask & 0x400) {
                            EXPECT_EQ(p.client->getMenuVisibleForTeam(), 2);
                        }
                    }
                }
}

TEST_F(SimpleReplication, MaskZeroWritesTheMaskAloneAndTheBaselineCursorStillMoves) {
    Pair p = pair(true, 100.0f);
    move(p, Quat(0, 0, 0, 1), Vec3(1, 2, 3), 10.0f);
    // Both sides start at the same cursor and must end at the same one. If an empty mask left one
    // of them behind, the two would use different baseline records from then on.
    io::BaseLineData serverBase, clientBase;
    serverBase.fill = clientBase.fill = 200;
    BitStream stream(64);
    ASSERT_TRUE(p.serverComponent()->getNetUpdate(stream, &serverBase, 0, io::StatePrecisionGhost));
    // Nothing but the mask, whose 11 bits are written even when it is 0.
    EXPECT_EQ(stream.getWritePos(), 11u);
    EXPECT_EQ(serverBase.fill, 300);
    stream.setMode(BitStream::ReadMode);
    p.clientComponent()->setNetUpdate(stream, 5.0f, false, &clientBase);
    EXPECT_EQ(stream.getReadPos(), 11u);
    EXPECT_EQ(clientBase.fill, 300);
    // A cursor whose record would end past the area fails the write and the read.
    serverBase.fill = clientBase.fill = 463;
    BitStream beyond(64);
    EXPECT_FALSE(p.serverComponent()->getNetUpdate(beyond, &serverBase, 0x7FF, io::StatePrecisionGhost));
    // The refusal is told by the return value alone; the stream itself is not marked as failed.
    EXPECT_FALSE(beyond.hasError());
    beyond.setMode(BitStream::ReadMode);
    // A read that is given up must not add a record, so the sample count is compared before and
    // after it. 463 + 100 = 563 lies past the 512 of the area.
    const uint32_t count = p.clientComponent()->mSampleCount;
    p.clientComponent()->setNetUpdate(beyond, 6.0f, false, &clientBase);
    EXPECT_EQ(p.clientComponent()->mSampleCount, count);
}

// A record that goes in at once, without each write's checks, where the stream has the room for
// the largest, leaves what its writes one by one leave (expectWrittenAlike), also the answer, the
// baseline's cursor and the warning: for every mask alone and all together, a mobile or a static
// node, with and without a reference, a gap list and a baseline (also one whose record lies past
// the area), for values out of range or not a number and hit points above the armour's maximum,
// at bit offsets across a word of other bits.
TEST_F(SimpleReplication, AWholeRecordAtOnceLeavesWhatItsWritesOneByOneLeave) {
    // Values that no range check or rounding can treat as ordinary numbers, so both ways of
    // writing have to agree on them as well.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Quat rotation;
        Vec3 position, speed;
        // 55 is ordinary, 100 the largest that is allowed and 101 the first that is refused.
        uint32_t hitPoints;  // the armour's maximum is 100
    };
    const Case cases[] = {
        {"plain", axisRotation(0.0f, 0.6f, 0.8f, 200.0f), Vec3(100.4f, 20.3f, -49.5f), Vec3(1.5f, -2.0f, 0.1f), 55},
        {"out of range", Quat(2.0f, -3.0f, nan, -1.0f), Vec3(nan, 1e9f, -inf), Vec3(inf, 0.0f, nan), 100},
        {"hit points above the maximum", Quat(0, 0, 0, 1), Vec3(99.0f, 20.0f, -50.0f), Vec3(0, 0, 0), 101},
    };
    const Vec3 reference(100.0f, 20.0f, -50.0f);
    // The ghost mask is added as a combination of several bits besides the full one.
    std::vector<unsigned> masks{0x7FF, SNet::kGhostStateMask};
    for (unsigned bit = 0; bit < SNet::kMaskBits; ++bit) masks.push_back(1u << bit);
    for (int mobile = 0; mobile < 2; ++mobile) {
        Pair p = pair(mobile != 0, 100.0f);
        move(p, Quat(0, 0, 0, 1), Vec3(99.0f, 20.0f, -50.0f), 40.0f, 0);
        io::BaseLineData base;
        // The record is taken once per pair, while the object still has its plain state. The
        // extreme values below are coded against it.
        ASSERT_TRUE(p.serverComponent()->getBaseLine(base));
        for (const Case& c : cases) {
            // The values are put straight into the newest record, which is the one getNetUpdate()
            // writes. Neither the object nor the sampling has to accept a NaN or 101 hit points
            // for this.
            SNet::UPDATE& record = p.serverComponent()->ring()[p.serverComponent()->mNewestIndex];
            record.rotation = c.rotation;
            record.position = c.position;
            // One vector goes into two fields of different precision, a speed and a friction, so
            // both codings meet the extreme values.
            record.positionalSpeed = record.rotationalFriction = c.speed;
            record.hitPoints = c.hitPoints;
            record.sleeping = true;
            record.menuVisibleForTeam = 3;
            for (int withReference = 0; withReference < 2; ++withReference)
                for (bool gaps : {false, true})
                    for (uint16_t cursor : {uint16_t(0xFFFF), uint16_t(0), uint16_t(463)})
                        for (unsigned mask : masks)
                            for (uint32_t offset = 0; offset < 64; offset += 9) {
                                // The loops give a great many combinations that fail on the same
                                // line, so the trace names each value needed to find one again.
                                SCOPED_TRACE(testing::Message()
                                             << c.name << ", mobile " << mobile << ", reference " << withReference
                                             << ", gaps " << gaps << ", cursor " << cursor << ", mask " << mask
                                             << ", offset " << offset);
                                // The offsets are 0, 9, 18 and so on to 63, so that the record
                                // starts at many places within a 64-bit word, its first and last
                                // bit included.
                                expectWrittenAlike(
                                    offset, withReference ? &reference : nullptr, gaps, [&](BitStream& s) {
                                        // The function starts from the same state whenever it is
                                        // called: a fresh copy of the baseline, the cursor set
                                        // again and the channel emptied. A cursor or a line left
                                        // over from an earlier call would otherwise look like a
                                        // difference between the two ways of writing.
                                        io::BaseLineData written = base;
                                        written.fill = cursor;
                                        w.world.channel.str("");
                                        WriteOutcome outcome;
                                        // 0xFFFF stands for no baseline at all, 0 for one that
                                        // fits, and 463 for one whose record would end past the
                                        // area.
                                        outcome.written = p.serverComponent()->getNetUpdate(
                                            s, cursor == 0xFFFF ? nullptr : &written, mask, io::StatePrecisionGhost);
                                        // Compared along with the bits, because a write that is
                                        // refused or has no baseline must leave the cursor alike
                                        // in both ways too.
                                        outcome.cursor = written.fill;
                                        outcome.lines = w.world.takeChannel();
                                        return outcome;
                                    });
                            }
        }
    }
}

TEST_F(SimpleReplication, TheBaselineRecordHoldsTwentyFiveFloatsAndStopsAtTheEndOfTheArea) {
    Pair p = pair(true, -1.0f);
    move(p, axisRotation(1, 0, 0, 30.0f), Vec3(7.0f, -8.0f, 9.5f));
    const SNet::UPDATE& r = p.sent();
    io::BaseLineData base;
    // 412 + 100 = 512, so the record ends exactly at the end of the area and still fits.
    base.fill = 412;
    ASSERT_TRUE(p.serverComponent()->getBaseLine(base));
    EXPECT_EQ(base.fill, 512);
    // The order is part of the record's form, and both sides must agree on it. Speed and
    // acceleration come positional first and then rotational, but the rotational friction stands
    // before the positional one, and the rotation closes the record.
    const float want[25] = {r.position.x,
                            r.position.y,
                            r.position.z,
                            r.positionalSpeed.x,
                            r.positionalSpeed.y,
                            r.positionalSpeed.z,
                            r.positionalAcceleration.x,
                            r.positionalAcceleration.y,
                            r.positionalAcceleration.z,
                            r.rotationalSpeed.x,
                            r.rotationalSpeed.y,
                            r.rotationalSpeed.z,
                            r.rotationalAcceleration.x,
                            r.rotationalAcceleration.y,
                            r.rotationalAcceleration.z,
                            r.rotationalFriction.x,
                            r.rotationalFriction.y,
                            r.rotationalFriction.z,
                            r.positionalFriction.x,
                            r.positionalFriction.y,
                            r.positionalFriction.z,
                            r.rotation.x,
                            r.rotation.y,
                            r.rotation.z,
                            r.rotation.w};
    for (int i = 0; i < 25; ++i) {
        // With the cursor at 412 the record starts at byte 824 of the data, twice the cursor.
        const unsigned char* at = base.data + 824 + i * 4;
        // Each float is put together from its bytes, lowest first, so the test fixes the byte
        // order of the record and does not depend on that of the machine.
        const uint32_t bits = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        float value;
        std::memcpy(&value, &bits, 4);
        // Exact equality: a baseline holds the sampled floats themselves, not rounded or coded
        // ones.
        EXPECT_EQ(value, want[i]) << i;
    }
    // Makes sure that the sample holds the moved object's state, since the loop above would also
    // pass if both sides were all zeros.
    EXPECT_EQ(want[0], 7.0f);
    w.world.channel.str("");
    // One further and the record would end at 513. It is refused whole: the cursor stays, and one
    // line is printed.
    base.fill = 413;
    EXPECT_FALSE(p.serverComponent()->getBaseLine(base));
    EXPECT_EQ(base.fill, 413);
    EXPECT_EQ(w.world.takeChannel(), "\nSTREAM_DEBUG: baseLine offset out of bounds 413 baseLinedatasize 100");
}

TEST_F(SimpleReplication, HitPointWidthsFollowEachSidesArmourMaximum) {
    const struct {
        // The width is the bit length of the maximum's whole part plus one. 126.9 gives 126 + 1 =
        // 127, which takes 7 bits, while 127 gives 128, which takes 8. A maximum of 0 still takes
        // 1 bit, and a negative one, no armour, takes none.
        float maximum;
        uint32_t bits;
    } cases[] = {{100.0f, 7}, {126.0f, 7}, {127.0f, 8}, {126.9f, 7}, {0.0f, 1}, {1.0f, 2}, {-1.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(SNet::hitPointBits(c.maximum), c.bits) << c.maximum;
}

TEST_F(SimpleReplication, HitPointsAreRoundedUpAndAboveTheMaximumAreRefusedOrCut) {
    Pair p = pair(false, 100.0f);
    // 98.2 is rounded up; a destroyed object's hit points go as 0.
    EXPECT_EQ(move(p, Quat(0, 0, 0, 1), Vec3(0, 0, 0), 98.2f) & 0x10u, 0x10u);
    EXPECT_EQ(send(p, 0x10, 1.0f), 7u);
    // Rounded up, so that an object with a little left, such as 0.2, does not arrive as destroyed.
    EXPECT_EQ(p.received().hitPoints, 99u);
    EXPECT_EQ(armorOf(p.client)->getHitPoints(), 99.0f);
    EXPECT_EQ(move(p, Quat(0, 0, 0, 1), Vec3(0, 0, 0), 0.0f) & 0x10u, 0x10u);
    send(p, 0x10, 2.0f);
    EXPECT_EQ(armorOf(p.client)->getHitPoints(), 0.0f);

    // More than the writer's maximum: a warning and a failed write without its error left behind.
    Pair over = pair(false, 100.0f);
    // The sample is taken at 100 while that is still allowed. The maximum is lowered only
    // afterwards, so the record holds more than the writer may send.
    move(over, Quat(0, 0, 0, 1), Vec3(0, 0, 0), 100.0f);
    armorOf(over.server)->setMaxHitPoints(50.0f);
    w.world.channel.str("");
    BitStream refused(64);
    EXPECT_FALSE(over.serverComponent()->getNetUpdate(refused, nullptr, 0x10, io::StatePrecisionGhost));
    // The caller learns of the failure from the return value, and the stream can go on being used.
    EXPECT_FALSE(refused.hasError());
    EXPECT_EQ(w.world.takeChannel(), "\nSTREAM_WARNING: Value out of bounds val: 100 lower 0 upper: 50");

    // A reader of the same width but a smaller maximum cuts what it gets to its own maximum.
    Pair cut = pair(false, 128.0f);
    // Maxima of 128 and 127 both give 8 bits, so the reader stays in step with the writer and only
    // the value has to be cut. A maximum of 126 would read 7 bits and leave one behind.
    armorOf(cut.client)->setMaxHitPoints(127.0f);
    move(cut, Quat(0, 0, 0, 1), Vec3(0, 0, 0), 128.0f);
    EXPECT_EQ(send(cut, 0x10, 1.0f), 8u);
    EXPECT_EQ(cut.received().hitPoints, 127u);
    EXPECT_EQ(armorOf(cut.client)->getHitPoints(), 127.0f);
}

TEST_F(SimpleReplication, TheAuthorityFlagHoldsBackHitPointsAndSleep) {
    for (int authority = 0; authority < 2; ++authority) {
        SCOPED_TRACE(authority);
        Pair p = pair(true, 100.0f);
        p.client->getNetworkable()->setAuthority(authority != 0);
        IPhysicsNode* node = p.client->getPhysicsNode();
        // The client starts awake and at full hit points, the opposite of what is sent, so that a
        // value held back can be told from one applied.
        node->setIsAwake();
        armorOf(p.client)->setHitPoints(100.0f);
        move(p, Quat(0, 0, 0, 1), Vec3(4, 5, 6), 30.0f, 3);
        // Without a sleeping sample the check of the sleep flag below would prove nothing.
        ASSERT_TRUE(p.sent().sleeping);
        send(p, 0x7FF, 10.0f);
        // Position and menu visibility are applied with either flag; only the hit points and the
        // sleep flag depend on it.
        EXPECT_EQ(p.client->getAbsolutePosition().x, 4.0f);
        EXPECT_EQ(p.client->getMenuVisibleForTeam(), 3);
        EXPECT_EQ(armorOf(p.client)->getHitPoints(), authority ? 100.0f : 30.0f);
        EXPECT_EQ(node->isSleeping(), authority == 0);
        // The physics vectors of a first update reach the node whatever the flag says.
        expectNear(node->getRotationalSpeed(), Vec3(0.25f, 3.0f, -0.5f), 0.001f, "rotational speed");
        // predict() has not run, and applying a first update does not touch the prediction state.
        EXPECT_EQ(p.clientComponent()->mPredictionState, -1);
    }
}

TEST_F(SimpleReplication, AFirstUpdateOfAStaticObjectLeavesItsNodeAlone) {
    Pair p = pair(false, 100.0f);
    move(p, axisRotation(0, 1, 0, 90.0f), Vec3(-3, 2, 1), 44.0f, 1);
    send(p, 0x7FF, 1.0f);
    // The whole matrix is compared, since the rotation travels as a quaternion and has to be
    // turned back into one. The tolerance allows for the rounding on the way.
    const Mat4& placed = p.client->getAbsoluteTransformation();
    const Mat4 wanted = transformation(axisRotation(0, 1, 0, 90.0f), Vec3(-3, 2, 1));
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(placed[i], wanted[i], 1e-5f) << i;
    EXPECT_EQ(armorOf(p.client)->getHitPoints(), 44.0f);
    EXPECT_EQ(p.client->getMenuVisibleForTeam(), 1);
    // Not mobile: no physics part was read and the mask held no physics bits.
    EXPECT_TRUE(p.received().positionalSpeed == Vec3(0, 0, 0));
}

TEST_F(SimpleReplication, AnObjectWithoutANodeCountsAsNotMobile) {
    Pair p = pair(true, -1.0f);
    auto* t = static_cast<const SimpleObjectTemplate*>(
        p.server->getTemplate()->queryImplementation(CID_SimpleObjectTemplate));
    // The template is mobile, but its nodes are taken from both objects after they were made. What
    // counts is thus the node that an object has now and not what its template says.
    t->removePhysicsNodeComponent(p.server);
    t->removePhysicsNodeComponent(p.client);
    // Only the position differs from the state before the first sample: the rotation is the
    // identity, the menu is 0, and there is neither armour nor a node to give other bits.
    EXPECT_EQ(move(p, Quat(0, 0, 0, 1), Vec3(1, 1, 1)), 0x002u);
    // Position, rotation and menu visibility. With the full mask the hit points and all physics
    // parts still add nothing.
    EXPECT_EQ(send(p, 0x7FF, 1.0f), 98u + 97u + 2u);
    // The mode is linear, which moves only mobile objects, so the object stays where the first
    // update put it.
    p.clientComponent()->predict(2000.0f);
    EXPECT_EQ(p.client->getAbsolutePosition().x, 1.0f);
}

TEST_F(SimpleReplication, TheDebugStatisticsPrintALinePerReceivedUpdate) {
    Pair p = pair(false, -1.0f);
    w.clientManager.setDumpNetworkDebugStats(true);
    // The printed line names the object by this id, so it is set to a known value.
    p.clientComponent()->setNetworkId(17);
    move(p, Quat(0, 0, 0, 1), Vec3(1, 1, 1));
    w.world.channel.str("");
    // A mask of 0 carries no field, yet the update is counted and printed. The first line has no
    // deltaTime because there is no earlier update to measure from, and the stamp of 1500 ms is
    // printed in seconds.
    send(p, 0, 1500.0f);
    EXPECT_EQ(w.world.takeChannel(), "\nSTREAM_LOG: SNU t0 id: 17 timeStamp 1.5");
    send(p, 0, 1750.0f);
    const std::string second = w.world.takeChannel();
    // rfind() from position 0 finds the text only at the very start, so this compares the
    // beginning of the line and leaves the value after deltaTime open.
    EXPECT_EQ(second.rfind("\nSTREAM_LOG: SNU t0 id: 17 timeStamp 1.75 deltaTime ", 0), 0u) << second;
    w.clientManager.setDumpNetworkDebugStats(false);
    send(p, 0, 2000.0f);
    EXPECT_EQ(w.world.takeChannel(), "");
}

TEST_F(SimpleReplication, PrintInfoDumpsTheTemplateAndTheTransformation) {
    Pair p = pair(false, -1.0f);
    p.server->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(1, 2, 3)));
    w.world.channel.str("");
    p.serverComponent()->printInfo();
    // The matrix is printed row by row, and the fourth row holds the position 1/2/3.
    EXPECT_EQ(w.world.takeChannel(),
              "\nSTREAM_DEBUG: Phystate for t0\nSTREAM_DEBUG: absTrans [1/0/0/0][0/1/0/0][0/0/1/0][1/2/3/1]"
              "\nSTREAM_DEBUG: \n");
}

// ---- SimplePrediction ---------------------------------------------------------------------------------

struct SimplePrediction : SimpleReplication {
    // The client receives a sample at each (time, x) pair, the object standing at (x, 0, 0).
    Pair receive(bool mobile, io::PredictionMode mode, std::initializer_list<std::pair<float, float>> samples) {
        Pair p = pair(mobile, -1.0f, mode);
        // The samples must be given in the order of their stamps, as updates arrive. The first
        // also places the object, since it is a first update.
        for (auto [time, x] : samples) {
            move(p, Quat(0, 0, 0, 1), Vec3(x, 0, 0));
            send(p, 0x7FF, time);
        }
        // The object stands elsewhere, so that every placement shows.
        p.client->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(-99, -99, -99)));
        return p;
    }
    // Runs one prediction and gives the x it leaves; -99 means that the object was not moved.
    static float at(const Pair& p, float now) {
        p.clientComponent()->predict(now);
        return p.client->getAbsolutePosition().x;
    }
};

TEST_F(SimplePrediction, LinearInterpolatesExtrapolatesAndSnaps) {
    // now - 100 is the time sought.
    const struct {
        std::initializer_list<std::pair<float, float>> samples;
        float now;
        float x;
        // The prediction state tells which way was taken: 2 between two samples, 1 ahead of the
        // newest, 0 put at the newest. It separates cases that end at the same x, such as 10 at
        // the newest stamp (2) and 10 beyond the extrapolation time (0).
        int state;
    } cases[] = {
        {{{1000, 0}, {1100, 10}}, 1150, 5.0f, 2},                 // the midpoint gives the mean
        {{{1000, 0}, {1100, 10}}, 1200, 10.0f, 2},                // at the newest stamp
        {{{1000, 0}, {1100, 10}}, 1250, 15.0f, 1},                // ahead at the estimated 100 units/s
        {{{1000, 0}, {1100, 10}}, 1100 + 100 + 1200, 130.0f, 1},  // up to the extrapolation time
        {{{1000, 0}, {1100, 10}}, 1100 + 100 + 1201, 10.0f, 0},   // beyond it: the newest
        {{{1000, 0}, {1500, 10}}, 1350, 10.0f, 0},                // 500 ms apart: the newest
        {{{1000, 0}, {1000, 10}, {1100, 20}}, 1100, 20.0f, 0},    // equal stamps: the newest
        {{{1000, 0}, {1100, 10}}, 1000, 10.0f, 0},                // before the oldest: the newest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "now " << c.now);
        // A new pair for each case, so that its ring holds the samples of that case alone.
        Pair p = receive(true, io::PMLinear, c.samples);
        EXPECT_NEAR(at(p, c.now), c.x, 1e-3f);
        EXPECT_EQ(p.clientComponent()->mPredictionState, c.state);
    }
}

TEST_F(SimplePrediction, LinearMovesOnlyMobileObjectsAndNoneMovesEveryObject) {
    Pair fixed = receive(false, io::PMLinear, {{1000, 0}, {1100, 10}});
    // The linear mode leaves a static object where it stands, although the samples have arrived.
    EXPECT_EQ(at(fixed, 1150), -99.0f);
    Pair placed = receive(false, io::PMNone, {{1000, 0}, {1100, 10}});
    EXPECT_EQ(at(placed, 1150), 10.0f);
    Pair mobile = receive(true, io::PMNone, {{1000, 0}, {1100, 10}});
    EXPECT_EQ(at(mobile, 1150), 10.0f);
    // PMNone stops the node's motion but its positional speed.
    EXPECT_TRUE(mobile.client->getPhysicsNode()->getRotationalSpeed() == Vec3(0, 0, 0));
    EXPECT_FALSE(mobile.client->getPhysicsNode()->getPositionalSpeed() == Vec3(0, 0, 0));
    // PMUsePhysics leaves the object to its physics, and every update is a first one.
    Pair physics = receive(true, io::PMUsePhysics, {{1000, 0}, {1100, 10}});
    // A first update starts the count again, so it stays at 1 after two updates.
    EXPECT_EQ(physics.clientComponent()->mSampleCount, 1u);
    EXPECT_EQ(at(physics, 1150), -99.0f);
}

TEST_F(SimplePrediction, CubicFollowsTheCurveInsideTheRingAndSnapsAtItsEnds) {
    // Evenly spaced samples on a line: the curve between them is the line.
    const auto five = {std::pair<float, float>{1000, 0}, {1100, 10}, {1200, 20}, {1300, 30}, {1400, 40}};
    const struct {
        std::initializer_list<std::pair<float, float>> samples;
        float now;
        float x;
    } cases[] = {
        {five, 1350, 25.0f},                                                         // inside the middle interval
        {five, 1150, 40.0f},                                                         // inside the oldest interval
        {five, 1450, 40.0f},                                                         // inside the newest interval
        {five, 1100 + 1400 + 1200 + 1, 40.0f},                                       // far beyond the newest
        {five, 1400 + 100 + 600, 40.0f + 0.0f},                                      // ahead by the received speed / X
        {{{1000, 0}, {1100, 10}, {1200, 20}}, 1250, 20.0f},                          // three samples
        {{{1000, 0}, {1100, 10}, {1100, 20}, {1200, 30}, {1300, 40}}, 1200, 40.0f},  // equal stamps
    };
    // The global mode is not cubic here, so the curve comes from the info's own mode.
    w.clientManager.setGlobalPredictionMode(io::PMNone);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "now " << c.now);
        // The objects are static and receive no speed, so extrapolation adds 0 and they stay at
        // 40. The mode moves them all the same, unlike the linear one.
        Pair p = receive(false, io::PMCubic, c.samples);
        EXPECT_NEAR(at(p, c.now), c.x, 1e-3f);
        EXPECT_EQ(p.clientComponent()->mPredictionState, -1);  // this mode leaves the state alone
    }
    // A global cubic mode makes an info's linear mode cubic: a static object moves then too.
    w.clientManager.setGlobalPredictionMode(io::PMCubic);
    // The same linear info left a static object alone in an earlier test; the global mode alone
    // makes the difference.
    Pair p = receive(false, io::PMLinear, five);
    EXPECT_NEAR(at(p, 1350), 25.0f, 1e-3f);
    w.clientManager.setGlobalPredictionMode(io::PMLinear);
}

TEST_F(SimplePrediction, CubicExtrapolatesByTheReceivedSpeedOverTheExtrapolationTime) {
    // The samples are 10 units per 100 ms apart, which the linear mode would carry on to 70 after
    // 600 ms. The expected 10.75 shows that this mode takes the received speed and not the one
    // estimated from the samples.
    Pair p = receive(true, io::PMCubic, {{1000, 0}, {1100, 10}});
    // The received positional speed (1.5, -2.25, 0.125) is kept; 600 of 1200 ms ahead gives half.
    EXPECT_NEAR(at(p, 1100 + 100 + 600), 10.0f + 0.75f, 1e-3f);
}

TEST_F(SimplePrediction, AnInvalidModeIsReportedAndTheObjectStays) {
    Pair p = receive(true, io::PMLinear, {{1000, 0}, {1100, 10}});
    // The component gives out its info as const. The cast lets the test change the mode after the
    // samples have arrived, and predict() has to read the mode anew to notice it.
    auto* info = const_cast<io::INetworkableInfo*>(p.clientComponent()->getNetworkableInfo());
    info->setPredictionMode(static_cast<io::PredictionMode>(7));
    w.world.channel.str("");
    // A mode that is not known moves nothing: the object is neither predicted nor put at the
    // newest sample, and one line is printed.
    EXPECT_EQ(at(p, 1150), -99.0f);
    EXPECT_EQ(w.world.takeChannel(), "\nFORMAT_DEBUG: Invalid PredictionMode.");
    info->setPredictionMode(io::PMLinear);
}

TEST_F(SimplePrediction, NothingHappensBeforeTheFirstUpdate) {
    // PMNone places every object at its newest sample, static or mobile, so it would show at once
    // if predict() used an empty ring.
    Pair p = pair(true, -1.0f, io::PMNone);
    p.client->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(-99, -99, -99)));
    EXPECT_EQ(at(p, 1000), -99.0f);
}

}  // namespace
