// Control points, firearms, items and kits through a real bit stream into a client's copy: each
// wire table with its exact widths, the ranged values with their +1 shift, the writers' refusals,
// the refused values from the wire, what each reader does after a read error, and the appliers
// (team through the point's own change, the magazine list cut or extended, the item's position with
// its rotation kept, taking in hand and putting away, team only when the template allows).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "ObjectWorld.h"
#include "WorldObjTemplQV/ControlPoint.h"
#include "WorldObjTemplQV/FireArms.h"
#include "WorldObjTemplQV/Item.h"
#include "engine/world-networkable/ControlPointNetworkable.h"
#include "engine/world-networkable/ItemNetworkable.h"
#include "engine/world-networkable/NetworkableMotion.h"

using namespace object_world;
using vosk::zarn::io::BitStream;

namespace {

// Sends sampled server state through a bit stream into client objects and checks what the client's
// newest record holds and what reaches the object itself. An object is created with make, sample
// lets its component record the current state and returns the mask of what changed, and send
// writes the newest record and reads it into the client. The order matters: send works from the
// record, so a change made after the last sample does not travel. receive bypasses the server and
// feeds bits written by hand, for values a writer would refuse and for streams that end too early.
// Templates passed to own stay referenced until teardown.
class GameObjectReplication : public ::testing::Test {
protected:
    // Objects go first because they were created from these templates, whose last reference may be
    // the one released here.
    ~GameObjectReplication() override {
        w.world.manager->deleteAllRegisteredObjects();
        for (IObjectTemplate* t : mTemplates) t->release();
    }
    // Hands the template's reference to the fixture, so a test must not release it as well. The
    // networkable info is set here, before any object is created from the template.
    template <class T>
    T* own(T* t, const char* info = "noneInfo") {
        t->setNetworkableInfo(info);
        mTemplates.push_back(t);
        return t;
    }
    template <class Object>
    Object* make(const IObjectTemplate* t) {
        // Object has to match the class this template creates, as the cast gives null otherwise
        // and the next line uses the result.
        auto* object = dynamic_cast<Object*>(t->createObject());
        object->init();
        return object;
    }
    template <class Component>
    static Component* net(IObject* object) {
        return dynamic_cast<Component*>(object->getNetworkable());
    }
    // The server component's newest record with the mask into the client's; the bits, -1 refused.
    template <class Component>
    static int send(IObject* server, IObject* client, unsigned mask) {
        BitStream stream(64);
        // A refused write returns before the client is touched, so a result of -1 also means the
        // client kept its state.
        if (!net<Component>(server)->getNetUpdate(stream, nullptr, mask, io::StatePrecisionGhost)) return -1;
        stream.setMode(BitStream::ReadMode);
        net<Component>(client)->setNetUpdate(stream, 100.0f, false, nullptr);
        // The reader has to consume exactly the bits written. A width that differs between the two
        // sides shows up here even when the values happen to agree.
        EXPECT_EQ(stream.getReadPos(), stream.getWritePos());
        return int(stream.getWritePos());
    }
    // Gives the record rather than the object, which lets a test tell a value that arrived from
    // one that was also applied.
    template <class Component>
    static const typename Component::UPDATE& newestRecordOf(IObject* object) {
        return net<Component>(object)->ring()[net<Component>(object)->mNewestIndex];
    }
    template <class Component>
    static unsigned sample(IObject* server) {
        // Starting from 0 makes the result hold just the bits this sampling set.
        unsigned mask = 0;
        net<Component>(server)->updateStateMask(&mask);
        return mask;
    }
    // Reads hand-written bits (value, width pairs) into the component.
    template <class Component>
    static void receive(IObject* client, const std::vector<std::pair<uint32_t, uint32_t>>& fields) {
        BitStream stream(64);
        // The first pair is the mask, in the component's own mask width: 2 bits for control points
        // and firearms, 5 for items, 4 for kits. The fields follow in the order the reader takes
        // them.
        for (const auto& [value, bits] : fields) stream.writeUInt(value, bits);
        stream.setMode(BitStream::ReadMode);
        net<Component>(client)->setNetUpdate(stream, 100.0f, false, nullptr);
        // This is expected for the streams that end early too, so a reader that ran out of bits
        // must not leave the error set on the stream.
        EXPECT_FALSE(stream.hasError());
    }
    bool printed(const std::string& line) { return w.world.takeChannel().find(line) != std::string::npos; }

    ObjectWorld w;
    // One reference is held for each entry and given up in the destructor.
    std::vector<IObjectTemplate*> mTemplates;
};

// ---- Control points ----------------------------------------------------------------------------

using CPNet = ControlPointNetworkable;

TEST_F(GameObjectReplication, ControlPointTeamTravelsAsSignAndThreeBits) {
    auto* t = own(new ControlPointTemplate());
    // Two mask bits come first, then a sign bit and the low three bits of the magnitude. 9 is 1001
    // in binary and arrives as 001, which is 1; -8 has the magnitude 1000 and arrives as 0.
    const struct {
        int team;
        int bits;
        int arrives;
    } rows[] = {{-1, 2 + 4, -1}, {3, 6, 3}, {7, 6, 7}, {9, 6, 1}, {-8, 6, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.team);
        // Each row gets a fresh pair, so an earlier row's team cannot hide or cause a change in
        // the mask.
        auto* server = make<ControlPoint>(t);
        auto* client = make<ControlPoint>(t);
        server->setTeam(unsigned(row.team));
        EXPECT_EQ(sample<CPNet>(server), unsigned(CPNet::SMTeam));
        EXPECT_EQ(send<CPNet>(server, client, CPNet::SMTeam), row.bits);
        EXPECT_EQ(client->getTeam(), row.arrives);
    }
    auto* server = make<ControlPoint>(t);
    auto* client = make<ControlPoint>(t);
    EXPECT_EQ(net<CPNet>(server)->getMinimumBitSize(), 4u);
    // Changed and changed back between two samplings: no bit.
    server->setTeam(2);
    // A new point already has team 0, so the comparison with the last record finds no difference.
    // Sampling compares states and does not count the calls in between.
    server->setTeam(0);
    EXPECT_EQ(sample<CPNet>(server), 0u);
    // The flag goes to the point directly.
    server->CPEnable();
    EXPECT_EQ(sample<CPNet>(server), unsigned(CPNet::SMEnabled));
    // Two mask bits and one bit for the flag.
    EXPECT_EQ(send<CPNet>(server, client, CPNet::SMEnabled), 3);
    EXPECT_TRUE(client->getEnabled());
}

TEST_F(GameObjectReplication, ControlPointTeamChangeForbiddenAndReadErrorsApplied) {
    auto* fixed = own(new ControlPointTemplate());
    fixed->setTeam(2);
    fixed->setUnableToChangeTeam(true);
    auto* client = make<ControlPoint>(fixed);
    // Mask 3 announces both fields: sign 0 with magnitude 1 asks for team 1, and the last bit
    // enables the point. The template forbids the team change, so team 2 stays, but the flag still
    // applies.
    receive<CPNet>(client, {{3, 2}, {0, 1}, {1, 3}, {1, 1}});
    EXPECT_EQ(client->getTeam(), 2);
    EXPECT_TRUE(client->getEnabled());
    // A stream that ends after the mask: "read error", and what was read (0s) is applied.
    auto* loose = own(new ControlPointTemplate());
    auto* other = make<ControlPoint>(loose);
    // Team and flag both start away from 0, otherwise the zeros applied after the read error could
    // not be seen.
    other->setTeam(5);
    other->setEnabled(true);
    receive<CPNet>(other, {{3, 2}});
    EXPECT_TRUE(printed("FORMAT_ERROR: read error"));
    EXPECT_EQ(other->getTeam(), 0);
    EXPECT_FALSE(other->getEnabled());
}

// ---- Firearms ---------------------------------------------------------------------------------

using FANet = FireArmsNetworkable;

// Returns a template that the caller still has to pass to own. -1 for either number means
// unlimited.
FireArmsTemplate* gun(int magSize, int numOfMag) {
    auto* t = new FireArmsTemplate();
    t->setMagSize(magSize);
    t->setNumOfMag(numOfMag);
    return t;
}

// A value from -1 to the template's maximum travels with 1 added, so the largest sent, U, is the
// maximum plus 1. The widths in the table have room for U + 1: with 30 rounds U is 31 and 32 needs
// 6 bits, with 3 magazines U is 4 and 5 needs 3 bits, and unlimited gives U 0 and a single bit.
TEST_F(GameObjectReplication, FireArmsWidthsFollowTheTemplate) {
    const struct {
        int magSize, numOfMag;
        int ammo;
        unsigned mask;
        int bits;
    } rows[] = {
        {30, 3, 29, FANet::SMAmmo, 2 + 6},        // U 31: 6 bits
        {30, 3, 30, FANet::SMMagazines, 2 + 3},   // U 4: 3 bits
        {-1, 3, -1, FANet::SMAmmo, 2 + 1},        // unlimited size: U 0, -1 travels as 0
        {30, -1, 12, FANet::SMMagazines, 2 + 1},  // unlimited magazines: -1 in one bit
        {30, 3, 31, FANet::SMAmmo, -1},           // above the magazine size
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bits);
        auto* t = own(gun(row.magSize, row.numOfMag));
        auto* server = make<FireArms>(t);
        auto* client = make<FireArms>(t);
        server->getMags().front() = row.ammo;
        // No row sends 77, so finding it afterwards proves that the ammunition was not applied.
        client->getMags().front() = 77;
        sample<FANet>(server);
        EXPECT_EQ(send<FANet>(server, client, row.mask), row.bits);
        if (row.bits < 0) {
            // The message shows the shifted value: 31 rounds become 32, one above the upper bound
            // of 31.
            EXPECT_TRUE(printed("Value out of bounds val: 32 lower 0 upper: 31"));
            continue;
        }
        if (row.mask == FANet::SMAmmo) {
            EXPECT_EQ(newestRecordOf<FANet>(client).ammo, row.ammo);
            EXPECT_EQ(client->getMags().front(), row.magSize == -1 ? 77 : row.ammo);  // unlimited: not applied
        } else {
            // The count comes from the length of the server's list, which the template filled with
            // 3 magazines.
            EXPECT_EQ(newestRecordOf<FANet>(client).magazines, row.numOfMag == -1 ? -1 : 3);
        }
    }
}

TEST_F(GameObjectReplication, FireArmsMagazineListsAreCutOrExtended) {
    auto* t = own(gun(30, 5));
    auto* server = make<FireArms>(t);
    server->getMags() = {17, 30, 30};
    EXPECT_EQ(sample<FANet>(server), unsigned(FANet::SMAmmo | FANet::SMMagazines));
    // The update carries a count of 3 and 17 rounds for the front magazine. A longer list loses
    // its tail and keeps its second and third entries, 2 and 3; a shorter or empty one is filled
    // up with full magazines of 30. The front entry is then 17 in each case.
    const struct {
        std::vector<int> before, after;
    } rows[] = {{{1, 2, 3, 4, 5}, {17, 2, 3}}, {{4}, {17, 30, 30}}, {{}, {17, 30, 30}}};
    for (const auto& row : rows) {
        auto* client = make<FireArms>(t);
        client->getMags() = row.before;
        // Two mask bits, 3 bits for the count (5 magazines give U 6) and 6 bits for the
        // ammunition.
        EXPECT_EQ(send<FANet>(server, client, 3), 2 + 3 + 6);
        EXPECT_EQ(client->getMags(), row.after);
    }
    // A destroyed firearm is not sampled: the newest record stays.
    server->updateFlags(OFIsDisabled, 0);
    const uint32_t newest = net<FANet>(server)->mNewestIndex;
    // The last record holds 17, so a sampling that wrongly went ahead would find a change and set
    // the ammunition bit.
    server->getMags().front() = 3;
    EXPECT_EQ(sample<FANet>(server), 0u);
    EXPECT_EQ(net<FANet>(server)->mNewestIndex, newest);
}

TEST_F(GameObjectReplication, FireArmsRefuseWireValuesTheTemplateCannotHave) {
    auto* t = own(gun(30, 5));
    // The wire values carry the added 1: 0 means -1, 7 means 6 and 41 means 40. Each of these is
    // refused and leaves the five full magazines. In the last row the ammunition comes before the
    // count, so 6 and 3 mean 5 rounds and 2 magazines.
    const struct {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> bits;
        std::vector<int> after;
    } rows[] = {
        {"count -1", {{2, 2}, {0, 3}}, {30, 30, 30, 30, 30}},
        {"count 6 of 5", {{2, 2}, {7, 3}}, {30, 30, 30, 30, 30}},
        {"ammunition 40 of 30", {{1, 2}, {41, 6}}, {30, 30, 30, 30, 30}},
        {"count 2 and ammunition 5", {{3, 2}, {6, 6}, {3, 3}}, {5, 30}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* client = make<FireArms>(t);
        receive<FANet>(client, row.bits);
        EXPECT_EQ(client->getMags(), row.after);
    }
    // A template asking for more magazines than a firearm makes: the count is cut to that maximum.
    auto* many = own(gun(30, 5000));
    // 3000 lies within the template's 5000, so it is not refused like the counts above but limited
    // to kMaxMagazines, while 10 passes unchanged. The field has 13 bits because U is 5001.
    for (const auto& [count, size] : {std::pair{3000u, size_t(FireArms::kMaxMagazines)}, {10u, 10}}) {
        auto* c = make<FireArms>(many);
        receive<FANet>(c, {{2, 2}, {count + 1, 13}});
        EXPECT_EQ(c->getMags().size(), size) << count;
    }
    // A stream that ends inside: "error reading data", and the fields read as 0 are applied (the
    // count of -1 is refused all the same).
    auto* client = make<FireArms>(t);
    receive<FANet>(client, {{2, 2}});
    EXPECT_TRUE(printed("error reading data"));
    EXPECT_EQ(client->getMags().size(), 5u);
}

// ---- Items and kits ---------------------------------------------------------------------------

using INet = ItemNetworkable;
using KNet = KitNetworkable;

// The default argument is evaluated at each call, so every call without t creates a new template.
// Passing a KitTemplate configures that one instead. In both cases the caller hands the result to
// own.
ItemTemplate* itemTemplate(bool teamChange, ItemTemplate* t = new ItemTemplate()) {
    t->setTeamChange(teamChange);
    t->setItemType(4);
    t->setTeam(1);
    return t;
}

TEST_F(GameObjectReplication, ItemFieldsArriveAndApply) {
    auto* t = own(itemTemplate(true));
    auto* server = make<Item>(t);
    auto* client = make<Item>(t);
    // The server's item is not rotated and the client's is. Only a position travels, so the client
    // has to keep its 40 degrees.
    const Quat turned = axisRotation(0, 1, 0, 40.0f);
    server->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(1.5f, -2, 300)));
    client->setAbsoluteTransformation(transformation(turned, Vec3(0, 0, 0)));
    server->setOwnerId(-7);
    server->setItemType(123456);
    server->disable();
    // The template starts with team 1, so 2 counts as a change and completes the five mask bits.
    server->setTeam(2);
    EXPECT_EQ(sample<INet>(server), 0x1Fu);
    // Five mask bits, three 32-bit floats for the position, 32 bits each for owner, item type and
    // team, and one bit for the enabled flag.
    EXPECT_EQ(send<INet>(server, client, 0x1F), 5 + 96 + 32 + 32 + 1 + 32);
    const Mat4& m = client->getAbsoluteTransformation();
    EXPECT_EQ(Vec3(m(3, 0), m(3, 1), m(3, 2)).z, 300.0f);
    EXPECT_EQ(m(3, 0), 1.5f);
    Quat rotation;
    Vec3 position;
    sampleTransformation(client, rotation, position);
    // Absolute values are compared because a quaternion and its negation describe the same
    // rotation.
    EXPECT_NEAR(std::fabs(rotation.y), std::fabs(turned.y), 1e-5f);  // the rotation survives
    EXPECT_EQ(client->getOwnerId(), -7);
    EXPECT_EQ(client->getItemType(), 123456);
    EXPECT_FALSE(client->isEnabled());
    // Disabling the item through an update also sets the object's own disabled flag, which the
    // update below has to clear again.
    EXPECT_NE(client->getFlags() & OFIsDisabled, 0u);
    EXPECT_EQ(client->getTeam(), 2);
    // Back in hand: shown again.
    server->enable();
    // The mask is not needed here, but the call is: without it send would write the old record, in
    // which the item is still disabled.
    sample<INet>(server);
    EXPECT_EQ(send<INet>(server, client, INet::kEnabled), 6);
    EXPECT_TRUE(client->isEnabled());
    EXPECT_EQ(client->getFlags() & OFIsDisabled, 0u);
    // A template without team changes keeps the client's team.
    auto* fixed = own(itemTemplate(false));
    auto* keeper = make<Item>(fixed);
    receive<INet>(keeper, {{INet::kTeam, 5}, {9, 32}});
    EXPECT_EQ(keeper->getTeam(), 1);
}

TEST_F(GameObjectReplication, ACarriedItemIsPlacedUnderItsParent) {
    auto* holderTemplate = w.simpleTemplate("holder", true, -1.0f);
    auto* t = own(itemTemplate(true));
    auto* holder = w.make(holderTemplate);
    auto* server = make<Item>(t);
    auto* client = make<Item>(t);
    holder->setAbsoluteTransformation(transformation(Quat(0, 0, 0, 1), Vec3(100, 0, 0)));
    static_cast<ICompositeObject*>(holder)->addChild(server);
    server->setRelativePosition(Vec3(0.5f, 1, 0));
    EXPECT_EQ(sample<INet>(server) & INet::kPosition, unsigned(INet::kPosition));
    // The holder stands at x 100, so an absolute position would be 100.5. The record holds 0.5,
    // the offset from the parent.
    EXPECT_EQ(newestRecordOf<INet>(server).position.x, 0.5f);
    // The client's item hangs under a different holder, and the received offset is applied
    // relative to that one.
    static_cast<ICompositeObject*>(w.make(holderTemplate))->addChild(client);
    send<INet>(server, client, INet::kPosition);
    EXPECT_EQ(client->getRelativePosition().x, 0.5f);
    EXPECT_EQ(client->getRelativePosition().y, 1.0f);
}

TEST_F(GameObjectReplication, ATruncatedItemUpdateIsRefusedAndAKitUpdateApplied) {
    auto* it = own(itemTemplate(true));
    auto* item = make<Item>(it);
    item->setOwnerId(4);
    // The mask announces two fields of 32 bits, but only 16 bits follow. The item drops the whole
    // update, so the owner stays 4 and the team stays 1.
    receive<INet>(item, {{INet::kOwner | INet::kTeam, 5}, {9, 16}});
    EXPECT_TRUE(printed("error reading data"));
    EXPECT_EQ(item->getOwnerId(), 4);
    EXPECT_EQ(item->getTeam(), 1);
    auto* kt = own(itemTemplate(true, new KitTemplate()));
    auto* kit = make<Kit>(kt);
    kit->setOwnerId(4);
    // Unlike the item, the kit applies what it read: both fields come back as 0, which is -1 once
    // the added 1 is taken off.
    receive<KNet>(kit, {{KNet::kOwner | KNet::kTeam, 4}});
    EXPECT_TRUE(printed("error reading data"));
    EXPECT_EQ(kit->getOwnerId(), -1);
    EXPECT_EQ(kit->getTeam(), -1);
    // A position that is not finite never reaches the item; the rest of the update does.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint32_t nanBits;
    std::memcpy(&nanBits, &nan, 4);
    // Only y is NaN, yet the whole position is dropped. The reader still has to consume all 96
    // bits, or the owner value 6 behind them would be read from the wrong place.
    receive<INet>(item, {{INet::kPosition | INet::kOwner, 5}, {0, 32}, {nanBits, 32}, {0, 32}, {6, 32}});
    EXPECT_TRUE(printed("position that is not finite refused"));
    EXPECT_EQ(item->getOwnerId(), 6);
    EXPECT_TRUE(std::isfinite(item->getAbsoluteTransformation()(3, 1)));
}

TEST_F(GameObjectReplication, KitOwnerAndTeamAreRangedValues) {
    auto* t = own(itemTemplate(true, new KitTemplate()));
    EXPECT_EQ(net<KNet>(make<Kit>(t))->getMinimumBitSize(), 8u);
    // raw is the value plus 1: owner 255 is sent as 256 and needs 9 bits, team 7 is sent as 8 and
    // needs 4, and -1 is sent as 0. Owner 256 and team 8 lie one past their bounds, so the writer
    // refuses them.
    const struct {
        int owner, team;
        unsigned mask;
        int bits;
        uint32_t raw;  // the field as sent
    } rows[] = {
        {255, 0, KNet::kOwner, 4 + 9, 256}, {-1, 0, KNet::kOwner, 4 + 9, 0}, {256, 0, KNet::kOwner, -1, 0},
        {0, 7, KNet::kTeam, 4 + 4, 8},      {0, -1, KNet::kTeam, 4 + 4, 0},  {0, 8, KNet::kTeam, -1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bits);
        auto* server = make<Kit>(t);
        auto* client = make<Kit>(t);
        server->setOwnerId(row.owner);
        server->setTeam(row.team);
        sample<KNet>(server);
        // This first write is done by hand so that the raw field can be read back. send below
        // writes the same record again for the client.
        BitStream stream(16);
        const bool written = net<KNet>(server)->getNetUpdate(stream, nullptr, row.mask, 2);
        EXPECT_EQ(written ? int(stream.getWritePos()) : -1, row.bits);
        if (!written) {
            EXPECT_TRUE(printed("Value out of bounds"));
            continue;
        }
        stream.setMode(BitStream::ReadMode);
        // Steps over the 4 mask bits to the single field that follows.
        stream.skipBits(4);
        EXPECT_EQ(stream.readUInt(uint32_t(row.bits - 4)), row.raw);
        EXPECT_EQ(send<KNet>(server, client, row.mask), row.bits);
        EXPECT_EQ(row.mask == KNet::kOwner ? client->getOwnerId() : client->getTeam(),
                  row.mask == KNet::kOwner ? row.owner : row.team);
    }
    // From the wire, owner and team beyond their bounds are refused.
    auto* client = make<Kit>(t);
    client->setOwnerId(3);
    client->setTeam(2);
    // All ones in both fields decode to owner 510 and team 14, beyond 255 and 7, so the kit keeps
    // 3 and 2.
    receive<KNet>(client, {{KNet::kOwner | KNet::kTeam, 4}, {511, 9}, {15, 4}});
    EXPECT_EQ(client->getOwnerId(), 3);
    EXPECT_EQ(client->getTeam(), 2);
}

}  // namespace
