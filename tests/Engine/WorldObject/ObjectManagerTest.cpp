// The object manager's registry, name hash, update passes (and their flat table) and deferred destruction, driven by
// small objects that behave as the object base classes do towards the manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/UpdateTable.h"
#include "ObjectStandIn.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

// Registers in its constructor and leaves in its destructor; flag changes reach the manager.
class TestObject : public standin::ObjectStandIn, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    TestObject(ObjectManager& manager, std::string name) : mManager(manager) {
        mName = std::move(name);
        mId = mManager.getNewID();
        mManager.registerObject(this);
    }
    ~TestObject() override {
        mFlags &= ~0x29838u;
        mManager.unregisterObject(this);
    }
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IObject ? const_cast<TestObject*>(this) : nullptr;
    }
    using ObjectStandIn::updateFlags;
    void updateFlags(uint32_t set, uint32_t clear) override {
        uint32_t added = set & ~mFlags, removed = clear & mFlags;
        mFlags = (mFlags | added) & ~removed;
        if (added & OFHasUpdate) mManager.addObjectToUpdate(this);
        if (removed & OFHasUpdate) mManager.removeObjectFromUpdate(this);
        if (added & OFIsInNameHash) mManager.addObjectToNameHash(this);
        if (removed & OFIsInNameHash) mManager.removeObjectFromNameHash(this);
    }
    void handleUpdate(float time, unsigned value) override {
        log.push_back(mName + ":step");
        lastTime = time;
        lastValue = value;
        if (onUpdate) onUpdate();
    }
    void handleFrameUpdate(float) override { log.push_back(mName + ":frame"); }
    void immediateDestroy() override {
        updateFlags(0, 0x29C39u);
        log.push_back(mName + ":gone");
        if (onDestroy) onDestroy();
        release();
    }
    void removeChild(ICompositeObject* child) override { static_cast<TestObject*>(child)->mParent = nullptr; }
    void destroy() override {
        if (mFlags & OFIsDisabled) return;
        mFlags |= OFIsDisabled;
        mManager.destroyObject(this);
    }

    ObjectManager& mManager;
    std::function<void()> onUpdate, onDestroy;
    float lastTime = 0;
    unsigned lastValue = 0;
    static std::vector<std::string> log;
};
std::vector<std::string> TestObject::log;

class ObjectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setChannelStream(&mChannels);  // the culler classes are not registered here
        mManager = new ObjectManager();
        TestObject::log.clear();
    }
    void TearDown() override {
        mManager->release();
        setChannelStream(nullptr);
    }
    // A live object in the update list (and the name hash when asked).
    TestObject* make(const std::string& name, bool hashed = false) {
        auto* o = new TestObject(*mManager, name);
        o->updateFlags(OFHasUpdate | (hashed ? OFIsInNameHash : 0u), 0);
        return o;
    }
    std::ostringstream mChannels;
    ObjectManager* mManager = nullptr;
};

}  // namespace

TEST_F(ObjectManagerTest, IdsStartAtOneAndAgainAfterDeletingEverything) {
    EXPECT_NE(mChannels.str().find("can't create static culler"), std::string::npos);
    TestObject* a = make("a");
    TestObject* b = make("b");
    EXPECT_EQ(a->getId(), 1u);
    EXPECT_EQ(b->getId(), 2u);
    EXPECT_EQ(mManager->getAllRegisteredObjects().size(), 2u);
    mManager->deleteAllRegisteredObjects();
    EXPECT_TRUE(mManager->getAllRegisteredObjects().empty());
    EXPECT_EQ(mManager->getNewID(), 1u);
}

TEST_F(ObjectManagerTest, NameHashKeepsTheFirstObjectUnderANameIgnoringCase) {
    TestObject* first = make("Tank", true);
    TestObject* second = make("TANK", true);
    EXPECT_EQ(mManager->getObjectFromNameHash("tank"), first);
    // Leaving the hash removes the entry of the name, which is the first object's.
    second->updateFlags(0, OFIsInNameHash);
    EXPECT_EQ(mManager->getObjectFromNameHash("Tank"), nullptr);
    EXPECT_EQ(mManager->getObjectFromNameHash("nobody"), nullptr);
}

TEST_F(ObjectManagerTest, UpdatePassDefersRemovalsAndVisitsObjectsAddedDuringIt) {
    TestObject* a = make("a");
    TestObject* b = make("b");
    TestObject* other = make("other");
    other->mFrequency = 1;  // not asked for by the step pass
    TestObject* added = nullptr;
    a->onUpdate = [&] {
        a->updateFlags(0, OFHasUpdate);  // removes itself: applied after the pass
        added = make("new");             // created during the pass: visited in it
    };
    mManager->updateObjects(0.5f, 0, 3);
    EXPECT_EQ(TestObject::log, (std::vector<std::string>{"a:step", "b:step", "new:step"}));
    EXPECT_EQ(b->lastTime, 0.5f);
    EXPECT_EQ(b->lastValue, 3u);

    // The last entry creates one: that one waits for the next pass.
    TestObject::log.clear();
    bool made = false;
    added->onUpdate = [&] {
        if (!made) make("late");
        made = true;
    };
    mManager->updateObjects(0.5f, 0, 3);
    EXPECT_EQ(TestObject::log, (std::vector<std::string>{"b:step", "new:step"}));
    TestObject::log.clear();
    mManager->updateObjects(0.5f, 0, 3);
    EXPECT_EQ(TestObject::log, (std::vector<std::string>{"b:step", "new:step", "late:step"}));

    // Frame calls go to objects in the list that want them, whatever their frequency type.
    TestObject::log.clear();
    other->mFlags |= OFHasFrameUpdate;
    a->mFlags |= OFHasFrameUpdate;  // not in the update list any more
    b->mFlags |= OFHasFrameUpdate | OFIsDisabled;
    mManager->handleFrameUpdates(0.1f);
    EXPECT_EQ(TestObject::log, (std::vector<std::string>{"other:frame"}));
}

TEST_F(ObjectManagerTest, DestructionPassTakesObjectsDestroyedDuringItAndClearsTheActiveObject) {
    TestObject* a = make("a", true);
    TestObject* b = make("b");
    TestObject* c = make("c");
    a->onDestroy = [&] { b->destroy(); };
    mManager->setActiveObject(b);
    a->destroy();
    mManager->updateObjects(0.1f, 0, 3);  // a is pending: skipped, then destroyed at the end
    EXPECT_EQ(TestObject::log, (std::vector<std::string>{"b:step", "c:step", "a:gone", "b:gone"}));
    EXPECT_EQ(mManager->getActiveObject(), nullptr);
    EXPECT_EQ(mManager->getObjectFromNameHash("a"), nullptr);
    EXPECT_EQ(mManager->getAllRegisteredObjects().size(), 1u);

    // An object that is no longer active is passed over: its owner's reference stays.
    c->mFlags &= ~OFIsActive;
    c->destroy();
    TestObject::log.clear();
    mManager->destroyObjects();
    EXPECT_TRUE(TestObject::log.empty());
    EXPECT_EQ(mManager->getAllRegisteredObjects().size(), 1u);
    c->release();
    EXPECT_TRUE(mManager->getAllRegisteredObjects().empty());
}

TEST_F(ObjectManagerTest, DeletingEverythingDetachesChildrenAndSparesObjectsHeldElsewhere) {
    TestObject* parent = make("parent", true);
    TestObject* child = make("child");
    child->mParent = parent;
    TestObject* held = make("held");
    held->addRef();  // destroyed earlier, still held by someone
    held->destroy();
    mManager->destroyObjects();
    // One object takes another with it when it goes: the other is not touched again.
    TestObject* owned = make("owned");
    owned->addRef();
    parent->onDestroy = [&] { owned->immediateDestroy(), owned->release(); };

    TestObject::log.clear();
    mManager->deleteAllRegisteredObjects();
    EXPECT_EQ(TestObject::log, (std::vector<std::string>{"parent:gone", "owned:gone", "child:gone"}));
    EXPECT_EQ(mChannels.str().find("should not hold any non root parents"), std::string::npos);
    ASSERT_EQ(mManager->getAllRegisteredObjects().size(), 1u);  // the held one
    EXPECT_EQ(mManager->getObjectFromNameHash("parent"), nullptr);
    held->release();
    EXPECT_TRUE(mManager->getAllRegisteredObjects().empty());
}

TEST_F(ObjectManagerTest, HeldObjectEndingAfterIdsRestartLeavesTheNewOwnerOfItsIdRegistered) {
    TestObject* held = make("held");
    held->addRef();  // survives deleteAllRegisteredObjects
    mManager->deleteAllRegisteredObjects();
    ASSERT_EQ(held->getId(), 1u);
    TestObject* fresh = make("fresh");
    ASSERT_EQ(fresh->getId(), 1u);  // ids start again
    held->release();
    ASSERT_EQ(mManager->getAllRegisteredObjects().size(), 1u);
    EXPECT_EQ(mManager->getAllRegisteredObjects().at(1u), fresh);

    TestObject::log.clear();
    mManager->deleteAllRegisteredObjects();
    EXPECT_EQ(TestObject::log, (std::vector<std::string>{"fresh:gone"}));
    EXPECT_TRUE(mManager->getAllRegisteredObjects().empty());
}

// The flat update table visits what a walk of an id-ordered map that takes its next position
// before each visit visits, whatever a visit enters or takes out: before the visited id, between
// it and the next, over the next, beyond it, after the last, and in a walk within a visit.
TEST(UpdateTable, VisitsWhatAnOrderedMapWalkVisitsWhateverAVisitChanges) {
    struct Change {
        unsigned visited;  // the visit that makes the change
        unsigned id;
        bool enter;  // enter the id, else take it out
    };
    struct Case {
        const char* name;
        std::vector<Change> changes;
    };
    const std::vector<unsigned> start{10, 20, 30, 40};
    const std::vector<Case> cases{
        {"before the visited id", {{20, 5, true}, {30, 15, true}}},
        {"between the visited id and the next", {{20, 25, true}}},
        {"over the next", {{20, 30, true}}},
        {"beyond the next", {{10, 35, true}, {30, 45, true}}},
        {"after the last", {{40, 50, true}}},
        {"several in one visit", {{10, 11, true}, {10, 31, true}, {10, 1, true}}},
        {"taken out before and beyond", {{20, 10, false}, {20, 40, false}}},
        {"taken out and entered again", {{10, 30, false}, {20, 30, true}}},
    };
    auto* const tag = reinterpret_cast<IObject*>(uintptr_t(1));
    for (const Case& c : cases) {
        std::map<unsigned, IObject*> reference;
        UpdateTable table;
        for (unsigned id : start) reference[id] = tag, table.set(id, tag);
        auto changesOf = [&](unsigned visited, auto apply) {
            for (const Change& change : c.changes)
                if (change.visited == visited) apply(change);
        };
        std::vector<unsigned> expected, visits;
        for (auto it = reference.begin(); it != reference.end();) {
            const unsigned id = it->first;
            ++it;
            expected.push_back(id);
            changesOf(id, [&](const Change& change) {
                if (change.enter)
                    reference[change.id] = tag;
                else
                    reference.erase(change.id);
            });
        }
        // The table's visits are told apart by the object each row holds: its id.
        UpdateTable ids;
        for (unsigned id : start) ids.set(id, reinterpret_cast<IObject*>(uintptr_t(id)));
        ids.walk([&](IObject* object) {
            const auto id = unsigned(reinterpret_cast<uintptr_t>(object));
            visits.push_back(id);
            changesOf(id, [&](const Change& change) {
                if (change.enter)
                    ids.set(change.id, reinterpret_cast<IObject*>(uintptr_t(change.id)));
                else
                    ids.erase(change.id);
            });
        });
        EXPECT_EQ(visits, expected) << c.name;
        EXPECT_EQ(ids.size(), reference.size()) << c.name;
    }

    // A walk within a visit sees the table as it is; the outer walk goes on after the rows the
    // inner one entered before its next position.
    UpdateTable nested;
    std::vector<unsigned> visits;
    for (unsigned id : start) nested.set(id, reinterpret_cast<IObject*>(uintptr_t(id)));
    bool inner = false;
    nested.walk([&](IObject* object) {
        const auto id = unsigned(reinterpret_cast<uintptr_t>(object));
        visits.push_back(id);
        if (id != 20 || inner) return;
        inner = true;
        nested.walk([&](IObject* innerObject) {
            const auto innerId = unsigned(reinterpret_cast<uintptr_t>(innerObject));
            visits.push_back(1000 + innerId);
            if (innerId == 10) nested.set(25, reinterpret_cast<IObject*>(uintptr_t(25)));
        });
    });
    EXPECT_EQ(visits, (std::vector<unsigned>{10, 20, 1010, 1020, 1025, 1030, 1040, 30, 40}));
}
