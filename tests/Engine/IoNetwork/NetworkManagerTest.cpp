/*
 * Builds small object trees and stand-alone networkables from fakes, registers them with a
 * NetworkManager and checks the ids, descriptors, masks, stream bits and log lines that result. A
 * FakeObject owns a FakeNetworkable, which records the arguments it is called with; FakeGame logs
 * the ghost calls, so the tests assert on these records. Fixture points the global game and the
 * channel stream at its own members, and each test that uses it declares it before the manager, so
 * both still stand when the manager is destroyed. The last test needs neither: it compares
 * NetworkableChanges with a plain list of records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/NullGameServer.h"
#include "WorldObjTemplQV/PlayerControlStandIn.h"
#include "support/TestGame.h"
#include "RERiruVodOrez/Base/Game.h"
#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoNetwork/NetworkManager.h"
#include "Engine/IoNetwork/NetworkModule.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ObjectStandIn.h"
#include "REZudizUruruz/IGameServer.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "support/TestPlayerRecord.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/INetworkable.h"
#include "engine/world-networkable/NetworkableBase.h"
#include "engine/world-networkable/NetworkableInfo.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;
using vosk::zarn::world::IObject;
using vosk::zarn::world::IObjectTemplate;

namespace {

// ---- Small stand-ins for templates, objects, components, the game server ----

class FakeTemplate : public world::ObjectTemplate, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    FakeTemplate(uint32_t id, uint32_t classId, const std::string& name) : mClassId(classId) {
        setId(id);
        setName(name);
    }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t getClassID() const override { return mClassId; }
    // Hands out the bundle only when the requested id and the template's own class id are both the
    // rotational bundle's; a template made with another class id answers null even to that
    // request.
    void* queryImplementation(uint32_t classId) override {
        return classId == world::CID_RotationalBundleTemplate && mClassId == classId ? &mBundle : nullptr;
    }
    IObject* createObject() const override { return nullptr; }
    // Public, so that a test can change one template's settings between two comparisons.
    world::RotationalBundleTemplate mBundle;

private:
    uint32_t mClassId;
};

// Declared ahead because the networkable points back to its object while the object owns the
// networkable. getObject() is defined after FakeObject for the same reason: converting the owner
// to IObject* needs the complete class.
class FakeObject;

// Writes its 8-bit value under its mask; records what it read.
class FakeNetworkable : public world::NetworkableBase, public INetworkableObject, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    FakeNetworkable() { mNetworkableInfo = &info; }
    // The static_cast picks the base whose interface is returned, and the const_cast is needed
    // because a const query hands out a mutable interface.
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_INetworkable) return const_cast<INetworkable*>(static_cast<const INetworkable*>(this));
        // Without an owner the object interface is denied, so a networkable made on its own shows
        // that it belongs to no object.
        if (iid == IID_INetworkableObject && owner != nullptr)
            return const_cast<INetworkableObject*>(static_cast<const INetworkableObject*>(this));
        return nullptr;
    }
    world::IObject* getObject() const override;
    void predict(float) override {}
    bool init(void*) override { return true; }
    uint32_t getGhostStateMask() const override { return ghostMask; }
    void updateStateMask(unsigned int* mask) override { *mask = changeMask; }
    // The mask is recorded but does not hold back the write: a call puts 8 bits into the stream
    // whatever the mask, so the stream's size tells how many components wrote.
    bool getNetUpdate(BitStream& s, BaseLineData*, unsigned int mask, int mode) override {
        lastMask = mask;
        lastMode = mode;
        s.writeUInt(value, 8);
        return !s.hasError();
    }
    // Must read the same 8 bits that getNetUpdate writes, or the components read after this one
    // would start at the wrong bit.
    void setNetUpdate(BitStream& s, float, bool, BaseLineData*) override {
        readValue = static_cast<int>(s.readUInt(8));
    }
    // Adds one per call, which turns fill into a count of the components asked.
    bool getBaseLine(BaseLineData& b) override {
        b.fill += 1;
        return true;
    }
    // Equals what getNetUpdate writes, so the sum in a descriptor is the exact size of its update.
    unsigned getMinimumBitSize() const override { return 8; }

    // Set by the owning FakeObject and not owned here; null for a stand-alone networkable.
    FakeObject* owner = nullptr;
    world::NetworkableInfo info;
    uint32_t ghostMask = 0xF0, changeMask = 0;
    unsigned value = 0;
    uint32_t lastMask = 0;
    // -1 means "not called yet", which no recorded 8-bit value can be mistaken for.
    int lastMode = -1, readValue = -1;
};

class FakeObject : public standin::ObjectStandIn, public korrin_test::PlayerControlStandIn, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    FakeObject(FakeTemplate* t, bool networkable, int pcoId = -1) : mPcoId(pcoId) {
        mTemplate = t;
        if (networkable) {
            component = std::make_unique<FakeNetworkable>();
            component->owner = this;
            mNetworkableComp = component.get();
        }
    }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == world::IID_IObject) return const_cast<IObject*>(static_cast<const IObject*>(this));
        // Zero is a valid control object id (the tank's root uses it), so only a negative one
        // means that the object is no control object.
        if (iid == world::IID_IPlayerControlObject && mPcoId >= 0)
            return const_cast<world::IPlayerControlObject*>(static_cast<const world::IPlayerControlObject*>(this));
        return nullptr;
    }
    int getPcoId() const override { return mPcoId; }

    // Returns the child so that it can be created and linked in one expression. The caller keeps
    // ownership: the tests put each child into a unique_ptr.
    FakeObject* add(FakeObject* child) {
        addChild(child);
        return child;
    }

    std::unique_ptr<FakeNetworkable> component;

private:
    int mPcoId;
};

world::IObject* FakeNetworkable::getObject() const { return owner; }

class FakeGame : public korrin_test::TestGame, public korrin_test::NullGameServer, public RefCounted {
public:
    std::string getGameLevelPath() const override { return std::string(); }
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == vosk::qv::IID_IGameServer)
            return const_cast<vosk::qv::IGameServer*>(static_cast<const vosk::qv::IGameServer*>(this));
        return nullptr;
    }
    // An entry is the kind of call and the descriptor's id, so comparing the whole vector checks
    // the calls, their number and their order at once.
    void addScopableGhost(NetworkableDescriptor* d) override { log.push_back("scopable " + std::to_string(d->mId)); }
    void removeGhost(NetworkableDescriptor* d) override { log.push_back("remove " + std::to_string(d->mId)); }
    void addStaticGhost(NetworkableDescriptor* d) override { log.push_back("static " + std::to_string(d->mId)); }
    std::vector<std::string> log;
};

struct Fixture {
    std::ostringstream channels;
    FakeGame gameObject;
    Fixture() {
        setChannelStream(&channels);
        vosk::qv::game = &gameObject;
    }
    // Clears both globals before the members they point to are destroyed, so nothing is left
    // pointing at a dead game or stream.
    ~Fixture() {
        vosk::qv::game = nullptr;
        setChannelStream(nullptr);
    }
};

}  // namespace

TEST(NetworkManager, HierarchyWithoutControlObjectsSharesPropertiesOfLikeParts) {
    Fixture f;
    NetworkManager manager;
    FakeTemplate body(10, 1, "body"), wheel(11, 2, "wheel");
    FakeObject root(&body, true);
    FakeObject* w1 = root.add(new FakeObject(&wheel, true));
    FakeObject* w2 = root.add(new FakeObject(&wheel, true));
    std::unique_ptr<FakeObject> o1(w1), o2(w2);

    uint16_t id = manager.addObject(&root);
    EXPECT_EQ(id, 513);
    NetworkableDescriptor* d = manager.getDescriptor(513);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->mPcoId, -1);
    EXPECT_TRUE(d->mIsRoot);
    ASSERT_EQ(d->mProperties.size(), 2u);  // the body, and both wheels in one property
    EXPECT_EQ(d->mProperties[1].components.size(), 2u);
    // 8 bits for the body and 8 for the property both wheels share; counting each of the three
    // components would give 24.
    EXPECT_EQ(d->mMinimumBitSize, 16u);
    EXPECT_EQ(manager.getObject(513), &root);
    // The key is the root's template id, 10, not the network id 513.
    EXPECT_TRUE(manager.getPreCacheMap().count(10));
    EXPECT_EQ(f.gameObject.log, std::vector<std::string>{"scopable 513"});

    // The first wheel writes; both wheels read the same bits.
    root.component->value = 0x11;
    w1->component->value = 0x22;
    w2->component->value = 0x33;
    BitStream s(8);
    ASSERT_TRUE(manager.getNetUpdate(s, 513, nullptr, 1, false));
    EXPECT_EQ(s.getBitSize(), 16u);
    // Without a mask array the component is given all 32 bits and mode 3, although the call passes
    // 1; the call below, with masks and a final true, delivers mode 1.
    EXPECT_EQ(w1->component->lastMode, 3);
    EXPECT_EQ(w1->component->lastMask, 0xFFFFFFFFu);
    // Still the initial -1: the second wheel was never asked to write.
    EXPECT_EQ(w2->component->lastMode, -1);
    // Entry i belongs to property i: 0x3 to the body, 0x5 to the wheels, and the rest are zero.
    const uint32_t masks[12] = {0x3, 0x5};
    BitStream g(8);
    ASSERT_TRUE(manager.getNetUpdate(g, d, masks, 1, true));
    // The component's ghost mask is cut down by its property's entry. 0xF0 and 0x5 have no bit in
    // common, so 0 is expected in place of the 0xFFFFFFFF of the call before.
    EXPECT_EQ(w1->component->lastMask, 0xF0u & 0x5u);
    EXPECT_EQ(w1->component->lastMode, 1);
    s.setMode(BitStream::ReadMode);
    ASSERT_TRUE(manager.setNetUpdate(s, 513, 0.0f, false));
    EXPECT_EQ(root.component->readValue, 0x11);
    EXPECT_EQ(w1->component->readValue, 0x22);
    EXPECT_EQ(w2->component->readValue, 0x22);

    NetworkableStateMask mask;
    w1->component->changeMask = 0x9;
    ASSERT_TRUE(manager.updateStateMask(d, &mask));
    // The wheels' change mask lands at index 1, the index of their property in the descriptor.
    EXPECT_EQ(mask.masks[1], 0x9u);
    EXPECT_FALSE(manager.updateStateMask(nullptr, &mask));

    // Too few free bits: nothing written.
    BitStream tight(1);
    // The update needs at least 16 bits, and the refusal comes before any component writes: the
    // size stays 0 rather than showing the bits of a first property.
    EXPECT_FALSE(manager.getNetUpdate(tight, d, nullptr, 1, false));
    EXPECT_EQ(tight.getBitSize(), 0u);

    BaseLineData baseline;
    baseline.fill = 77;
    EXPECT_TRUE(manager.getBaseLine(baseline, d));
    EXPECT_EQ(baseline.fill, 2);  // reset, then one entry per property
    EXPECT_FALSE(manager.getBaseLine(baseline, static_cast<NetworkableDescriptor*>(nullptr)));

    // Unique parts never share.
    FakeTemplate bike(20, 1, "bike");
    FakeObject root2(&bike, true);
    std::unique_ptr<FakeObject> u1(root2.add(new FakeObject(&wheel, true)));
    std::unique_ptr<FakeObject> u2(root2.add(new FakeObject(&wheel, true)));
    // Set before addObject, because registration is what groups the parts into properties.
    u1->component->info.setIsUnique(true);
    u2->component->info.setIsUnique(true);
    uint16_t id2 = manager.addObject(&root2);
    EXPECT_EQ(manager.getDescriptor(id2)->mProperties.size(), 3u);
}

TEST(NetworkManager, ControlObjectsGetDescriptorsOfTheirOwn) {
    Fixture f;
    NetworkManager manager;
    FakeTemplate tank(30, 1, "tank"), turret(31, 2, "turret"), gun(32, 3, "gun"), track(33, 4, "track");
    auto build = [&](std::vector<std::unique_ptr<FakeObject>>& keep) {
        auto root = std::make_unique<FakeObject>(&tank, true, 0);
        FakeObject* r = root.get();
        keep.emplace_back(r->add(new FakeObject(&track, true)));
        FakeObject* t1 = r->add(new FakeObject(&turret, true, 1));
        FakeObject* t2 = r->add(new FakeObject(&turret, true, 2));
        keep.emplace_back(t1);
        keep.emplace_back(t2);
        keep.emplace_back(t1->add(new FakeObject(&gun, true)));
        // Moving the unique_ptr passes on ownership without moving the object, so r is still valid
        // when it is returned.
        keep.emplace_back(std::move(root));
        return r;
    };
    std::vector<std::unique_ptr<FakeObject>> keep;
    FakeObject* root = build(keep);
    // The given id goes to the root, and the two turrets, being control objects, take the ones
    // after it: 700, 701 and 702, which leaves 703 as the next.
    EXPECT_EQ(manager.addObject(root, 700), 700);
    ASSERT_EQ(manager.getDescriptorMap().size(), 3u);
    NetworkableDescriptor* d0 = manager.getDescriptor(700);
    NetworkableDescriptor* d1 = manager.getDescriptor(701);
    NetworkableDescriptor* d2 = manager.getDescriptor(702);
    ASSERT_TRUE(d0 && d1 && d2);
    EXPECT_EQ(d0->mPcoId, 0);
    EXPECT_EQ(d1->mPcoId, 1);
    EXPECT_EQ(d2->mPcoId, 2);
    EXPECT_TRUE(d0->mIsRoot);
    EXPECT_FALSE(d1->mIsRoot);
    EXPECT_EQ(d0->mProperties.size(), 2u);  // tank and track; the turrets are separate
    EXPECT_EQ(d1->mProperties.size(), 2u);  // turret 1 and its gun
    // The second turret has no gun. Both turrets come from one template, yet they are not merged
    // into a shared property, since each has its own descriptor.
    EXPECT_EQ(d2->mProperties.size(), 1u);
    EXPECT_EQ(manager.getNextId(), 703);

    // A second tank reuses the cached analysis and takes automatic ids.
    std::vector<std::unique_ptr<FakeObject>> keep2;
    FakeObject* root2 = build(keep2);
    EXPECT_EQ(manager.addObject(root2), 703);
    // One entry serves both tanks, while the descriptor map grows by three for each of them.
    EXPECT_EQ(manager.getObjectDescriptors().size(), 1u);
    EXPECT_EQ(manager.getDescriptorMap().size(), 6u);

    // Removing an object removes every descriptor of its hierarchy.
    f.gameObject.log.clear();
    manager.removeObject(703);
    EXPECT_EQ(manager.getDescriptorMap().size(), 3u);
    // A look-up by id answers what the map holds: the removed hierarchy's ids find nothing.
    for (uint16_t id : {703, 704, 705}) EXPECT_EQ(manager.getDescriptor(id), nullptr) << id;
    EXPECT_EQ(manager.getDescriptor(701), d1);
    EXPECT_EQ(f.gameObject.log, (std::vector<std::string>{"remove 703", "remove 704", "remove 705"}));
    EXPECT_EQ(manager.getObject(703), nullptr);
    // The id is already gone: the call logs a line and changes nothing, so the first tank can
    // still be removed below.
    manager.removeObject(703);
    EXPECT_NE(f.channels.str().find("\nFORMAT_DEBUG: failed to removeObject id 703"), std::string::npos);
    manager.removeObject(700);
    EXPECT_TRUE(manager.getDescriptorMap().empty());
    for (uint16_t id : {700, 701, 702, 0, 65535}) EXPECT_EQ(manager.getDescriptor(id), nullptr) << id;
}

// Parts made from two rotational bundle templates share properties when the two turn alike; the
// template library gives the comparison, and without it no two such templates are alike.
TEST(NetworkManager, RotationalBundlePartsAreAlikeWhenTheyTurnAlike) {
    const uint32_t cid = world::CID_RotationalBundleTemplate;
    FakeTemplate a(40, cid, "turretA"), b(41, cid, "turretB");
    FakeObject oa(&a, true), ob(&b, true);
    // The two objects have different templates (ids 40 and 41), so they can only be alike through
    // the comparison of their bundles.
    const NetworkManager::OBJECTINFO ia{cid, &oa}, ib{cid, &ob};
    EXPECT_FALSE(NetworkManager::compareProperties(ia, ib));
    // The comparison is static and thus shared by every manager in the process, which is why the
    // test sets it back to null at its end.
    NetworkManager::setRotationalBundlesAlike(&world::RotationalBundleTemplate::networkedAlike);
    EXPECT_TRUE(NetworkManager::compareProperties(ia, ib));
    b.mBundle.setMaxSpeed(Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(NetworkManager::compareProperties(ia, ib));
    a.mBundle.setMaxSpeed(Vec3(0.0f, 1.0f, 0.0f));
    // The speeds now match again and only this input differs, so the false that follows shows it
    // is compared as well.
    a.mBundle.setInputToPitch(7);
    EXPECT_FALSE(NetworkManager::compareProperties(ia, ib));
    b.mBundle.setInputToPitch(7);
    EXPECT_TRUE(NetworkManager::compareProperties(ia, ib));
    NetworkManager::setRotationalBundlesAlike(nullptr);
    EXPECT_FALSE(NetworkManager::compareProperties(ia, ib));
}

TEST(NetworkManager, IdsStandAloneNetworkablesAndPlayers) {
    Fixture f;
    NetworkManager manager;
    FakeNetworkable standalone;
    standalone.setBasePriority(0.5f);
    EXPECT_EQ(manager.addNetworkable(&standalone), 513);
    NetworkableDescriptor* d = manager.getDescriptor(513);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->mIsRoot);
    EXPECT_EQ(manager.getStaticDescriptors().count(513), 1u);  // no owner: static
    korrin_test::PlayerRecord player(4);
    EXPECT_EQ(manager.addPlayerNetworkable(&player), 9);  // 2 x 4 + 1
    EXPECT_EQ(player.getNetworkId(), 9);
    EXPECT_EQ(f.gameObject.log, (std::vector<std::string>{"static 513", "static 9"}));

    // Explicit ids: a duplicate is refused with 0.
    EXPECT_EQ(manager.assignId(9), 0);
    EXPECT_NE(f.channels.str().find("\nFORMAT_ERROR: Duplicate descriptor detected error 9"), std::string::npos);
    // An explicit id moves the counter to one past itself. It only reserves the number: a
    // networkable can still be registered under 600 below.
    EXPECT_EQ(manager.assignId(600), 600);
    EXPECT_EQ(manager.getNextId(), 601);

    // Regression: one above the highest registered id, never below 512.
    FakeNetworkable high;
    manager.addNetworkable(&high, 600);
    // The registered ids are 9, 513 and 600, so the counter becomes 600 + 1.
    manager.regressNetworkableIds();
    EXPECT_EQ(manager.getNextId(), 601);
    EXPECT_NE(f.channels.str().find("\nSTREAM_WARNING: Regressed NetworkManager currentId 601"), std::string::npos);
    // Collected before clear(), because afterwards the map is empty and the descriptors could no
    // longer be reached to delete them.
    std::vector<NetworkableDescriptor*> forgotten;
    for (auto& [key, desc] : manager.getDescriptorMap()) forgotten.push_back(desc);
    manager.clear();
    EXPECT_TRUE(manager.getDescriptorMap().empty());
    EXPECT_EQ(manager.getDescriptor(600), nullptr);
    EXPECT_EQ(manager.getNextId(), 513);
    FakeNetworkable low;
    manager.addNetworkable(&low, 510);
    manager.regressNetworkableIds();
    // The highest registered id is 510, which would give 511; the floor lifts it to 512. clear(),
    // in contrast, puts the counter at 513.
    EXPECT_EQ(manager.getNextId(), 512);
    // Removing a stand-alone networkable deletes its descriptor.
    manager.removeObject(510);
    EXPECT_EQ(manager.getDescriptor(510), nullptr);
    // clear() forgot the earlier descriptors without deleting them.
    for (NetworkableDescriptor* desc : forgotten) delete desc;

    NetworkModule* module = new NetworkModule();
    EXPECT_TRUE(module->init());
    auto* mask = new NetworkableStateMask();
    delete mask;
    // The module is let go through release(), not delete, after the mask has been created and
    // destroyed.
    module->release();
}

// A descriptor's change serials answer, for every serial a ghost may have taken its changes up
// to, exactly the OR of the masks recorded after it: a fixed random sequence of records (serials
// skipped, recorded twice, groups far apart, long gaps that push records out of the recent ones)
// checked against the plain OR of the records, after every record; once from the start, once
// after a hundred records of the first group alone (an object of one group until then).
TEST(NetworkableChanges, WhatChangedAfterASerialIsTheOrOfTheRecordsAfterIt) {
    constexpr int kGroups = NetworkableStateMask::kMaxMasks;
    struct Record {
        uint32_t serial;
        uint32_t masks[kGroups];
    };
    for (const int oneGroupSteps : {0, 100}) {
        SCOPED_TRACE(testing::Message() << oneGroupSteps << " records of one group first");
        std::vector<Record> records;
        NetworkableChanges changes;
        uint32_t seed = 12345;
        // A linear congruential generator whose unsigned arithmetic wraps at 2^32, so each run
        // sees the same sequence. The low 8 bits are dropped because they repeat after short
        // periods: the lowest one merely alternates.
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        // Starts at 1, so that 0 lies before every record.
        uint32_t serial = 1;
        for (int step = 0; step < 300; ++step) {
            Record r{};
            const uint32_t advance = next() % 4;  // 0: the same serial again
            // The first record keeps serial 1; later ones advance by 0 to 3, so serials never go
            // down.
            serial += step == 0 ? 0 : advance;
            r.serial = serial;
            const uint32_t groups = step < oneGroupSteps ? 1 : kGroups;
            // One to three draws, which may hit the same bit twice, so a record has at least one
            // bit set.
            for (int n = 1 + next() % 3; n > 0; --n) r.masks[next() % groups] |= uint32_t(1) << (next() % 32);
            changes.record(r.masks, r.serial);
            records.push_back(r);
            // Covers the last 12 serials and the current one, for which nothing may be reported.
            // Up to serial 12 it starts at 0, since the unsigned subtraction would wrap: serial 5
            // checks 0 to 5, serial 40 checks 28 to 40.
            for (uint32_t since = serial > 12 ? serial - 12 : 0; since <= serial; ++since) {
                uint32_t want[kGroups] = {}, got[kGroups] = {};
                for (const Record& older : records)
                    if (older.serial > since)
                        for (int g = 0; g < kGroups; ++g) want[g] |= older.masks[g];
                changes.addChangedSince(since, got);
                for (int g = 0; g < kGroups; ++g)
                    ASSERT_EQ(got[g], want[g]) << "record " << step << ", since " << since << ", group " << g;
            }
            // Far back: every bit ever changed.
            uint32_t all[kGroups] = {}, got[kGroups] = {};
            for (const Record& older : records)
                for (int g = 0; g < kGroups; ++g) all[g] |= older.masks[g];
            // As the serial grows, 0 falls far behind the window checked above, so this covers
            // changes too old to be among the recent records.
            changes.addChangedSince(0, got);
            for (int g = 0; g < kGroups; ++g) ASSERT_EQ(got[g], all[g]) << "record " << step << ", since 0";
        }
        EXPECT_EQ(changes.lastSerial(), serial);
    }
}
