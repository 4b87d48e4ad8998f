// Delayed object messages and the game-mode object lists of the object manager, driven by small
// objects that register, destroy themselves and take children with them as the object classes do.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "WorldStandIns.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace messages_test {

struct Delivery {
    std::string target;
    int message;
    float clock;
    bool operator==(const Delivery&) const = default;
};
std::vector<Delivery> deliveries;

class Receiver : public standin::ObjectStandIn, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    Receiver(ObjectManager& manager, std::string name, standin::Template* objectTemplate = nullptr)
        : mManager(manager) {
        mName = std::move(name);
        mTemplate = objectTemplate;
        mFlags = 0x2090400;
        mId = mManager.getNewID();
        mManager.registerObject(this);
        mManager.addObjectToUpdate(this);
    }
    ~Receiver() override {
        // The parts go with their object.
        while (ICompositeObject* part = getChild()) {
            removeChild(part);
            part->release();
        }
        mManager.removeObjectFromUpdate(this);
        mManager.unregisterObject(this);
    }
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IObject ? static_cast<IObject*>(const_cast<Receiver*>(this)) : nullptr;
    }
    void handleUpdate(float, unsigned) override {
        if (onUpdate) onUpdate();
    }
    void handleMessage(TemplateMessage message, IPlayer* player) override {
        EXPECT_EQ(player, nullptr);
        deliveries.push_back({mName, message, mManager.getMessageTime()});
        if (onMessage) onMessage(message);
    }
    bool isObjectDestroyed() override { return mDestroyed; }
    void immediateDestroy() override {
        mFlags &= ~0x29C39u;
        if (onDestroy) onDestroy();
        release();
    }
    void destroy() override {
        if (mDestroyed) return;
        mDestroyed = true;
        mFlags |= OFIsDisabled;
        mManager.destroyObject(this);
    }
    // A part of this object: it goes when this one goes.
    Receiver* addPart(const std::string& name) {
        auto* part = new Receiver(mManager, name);
        addChild(part);
        return part;
    }

    ObjectManager& mManager;
    bool mDestroyed = false;
    std::function<void()> onUpdate, onDestroy;
    std::function<void(TemplateMessage)> onMessage;
};

// Answers no object interface.
class NotAnObject : public standin::Object {
public:
    IBase* queryInterface(uint32_t) const override { return nullptr; }
};

class ObjectMessages : public ::testing::Test {
protected:
    void SetUp() override {
        deliveries.clear();
        mManager = new ObjectManager();
    }
    void TearDown() override { mManager->release(); }
    Receiver* make(const std::string& name, standin::Template* t = nullptr) { return new Receiver(*mManager, name, t); }
    static TemplateMessage msg(int n) { return TemplateMessage(n); }

    korrin_test::AssertCapture mCapture;  // the manager's missing cullers are reported here
    ObjectManager* mManager = nullptr;
};

TEST_F(ObjectMessages, DeliveredInDueOrderAfterTheClockAdvances) {
    Receiver* a = make("a");
    Receiver* b = make("b");
    mManager->postMessage(a, msg(1), 0.25f);
    mManager->postMessage(b, msg(2), 0.25f);  // equal due time: after the first
    mManager->postMessage(b, msg(3), -1.0f);  // negative delay: before both, next check
    mManager->postMessage(a, msg(4), 1.0f);
    // Posted with no delay during the update pass: delivered at the end of this very step.
    a->onUpdate = [&] {
        mManager->postMessage(a, msg(5), 0.0f);
        a->onUpdate = nullptr;
    };
    mManager->updateObjects(0.1f, 0, 3);
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{"b", 3, 0.1f}, {"a", 5, 0.1f}}));
    deliveries.clear();
    mManager->updateObjects(0.2f, 0, 3);
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{"a", 1, 0.3f}, {"b", 2, 0.3f}}));
    EXPECT_TRUE(mManager->checkForMessage(a, msg(99)));  // any kind counts
    EXPECT_FALSE(mManager->checkForMessage(b, msg(2)));
    mManager->removeAllMessagesTo(a);
    mManager->updateObjects(5.0f, 0, 3);
    EXPECT_EQ(deliveries.size(), 2u);
}

TEST_F(ObjectMessages, BadTargetsPostNothing) {
    mManager->postMessage(nullptr, msg(1), 0);
    NotAnObject stranger;
    mManager->postMessage(&stranger, msg(1), 0);
    Receiver* gone = make("gone");
    gone->destroy();
    mManager->postMessage(gone, msg(1), 0);
    const std::string out = mCapture.output();
    const std::string line = "\nSTREAM_ERROR: trying to postMessage to NULL object";
    const size_t first = out.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.substr(first), line + line);  // the destroyed object gets no message and no line
    EXPECT_FALSE(mManager->checkForMessage(gone, msg(1)));
    mManager->updateObjects(0.1f, 0, 3);
    EXPECT_TRUE(deliveries.empty());
}

TEST_F(ObjectMessages, NoMessageReachesAnObjectDestroyedInTheStep) {
    Receiver* killer = make("killer");
    Receiver* victim = make("victim");
    Receiver* parent = make("parent");
    Receiver* child = parent->addPart("child");
    Receiver* takenAlong = make("takenAlong");
    Receiver* bystander = make("bystander");
    for (Receiver* r : {victim, child, takenAlong, bystander}) mManager->postMessage(r, msg(7), 0.05f);
    // In the update pass: the victim and a composite, whose child has a message.
    killer->onUpdate = [&] {
        victim->destroy();
        parent->destroy();
        killer->onUpdate = nullptr;
    };
    // In the destruction pass: one object takes another with it.
    victim->onDestroy = [&] { takenAlong->destroy(); };
    mManager->updateObjects(0.1f, 0, 3);
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{"bystander", 7, 0.1f}}));
    EXPECT_EQ(mManager->getAllRegisteredObjects().size(), 2u);
}

TEST_F(ObjectMessages, DeletingEverythingLeavesNoMessageToAReleasedObject) {
    Receiver* parent = make("parent");
    Receiver* child = parent->addPart("child");
    mManager->postMessage(child, msg(1), 1.0f);
    mManager->postMessage(parent, msg(2), 1.0f);
    mManager->deleteAllRegisteredObjects();
    Receiver* next = make("next");
    mManager->postMessage(next, msg(3), 0.5f);
    mManager->updateObjects(2.0f, 0, 3);
    EXPECT_EQ(deliveries, (std::vector<Delivery>{{"next", 3, 2.0f}}));
}

TEST_F(ObjectMessages, AHandlerRepostingToItselfGetsItAgainButDoesNotHoldTheStep) {
    standin::Template loop("Looper");
    Receiver* looper = make("looper", &loop);
    int count = 0;
    looper->onMessage = [&](TemplateMessage m) {
        ++count;
        mManager->postMessage(looper, m, 0.0f);
    };
    mManager->postMessage(looper, msg(1), 0.0f);
    mManager->postMessage(looper, msg(1), 0.0f);
    mManager->updateObjects(0.1f, 0, 3);
    // The two due at the start and a bounded number more; one warning names the template.
    EXPECT_EQ(count, 2 + static_cast<int>(ObjectManager::ExtraMessagesPerCheck));
    const std::string warning =
        "\nSTREAM_WARNING: Too many object messages in one step, the rest wait for the next step (template Looper)";
    EXPECT_NE(mCapture.output().find(warning), std::string::npos);
    mManager->updateObjects(0.1f, 0, 3);
    EXPECT_EQ(count, 2 * (2 + static_cast<int>(ObjectManager::ExtraMessagesPerCheck)));

    // A single re-post is delivered in the same call, as written.
    looper->onMessage = [&](TemplateMessage m) {
        if (m == 1) mManager->postMessage(looper, msg(2), 0.0f);
    };
    mManager->removeAllMessagesTo(looper);
    mManager->updateObjects(0.1f, 0, 3);
    deliveries.clear();
    mManager->postMessage(looper, msg(1), 0.0f);
    mManager->updateObjects(0.1f, 0, 3);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].message, 2);
}

TEST_F(ObjectMessages, GameModeLists) {
    Receiver* a = make("a");
    Receiver* b = make("b");
    EXPECT_EQ(mManager->addControlPoint(a), 0);
    EXPECT_EQ(mManager->addControlPoint(b), 1);
    mManager->addFlag(b);
    EXPECT_EQ(mManager->addSupplyDepot(b), 0);
    mManager->addPco(a);
    mManager->addPco(a);
    EXPECT_EQ(mManager->getPcoMap().size(), 1u);
    mManager->removePco(b);  // absent: nothing
    EXPECT_EQ(mManager->getPcoMap().size(), 1u);

    // Deleting everything empties the control-point and flag lists; the maps are their objects'.
    mManager->deleteAllRegisteredObjects();
    EXPECT_TRUE(mManager->getControlPointVector().empty());
    EXPECT_TRUE(mManager->getFlagVector().empty());
    EXPECT_EQ(mManager->getPcoMap().size(), 1u);
    EXPECT_EQ(mManager->getSupplyDepotMap().size(), 1u);
}

// A spawner is found by the number addObjectSpawner gave it, in the spawner map and by
// getObjectSpawner, whatever its object id (the filler
// objects keep the ids away from the numbers); a number a removed spawner left goes to the next one
// and a spawner added again keeps its own.
TEST_F(ObjectMessages, ASpawnerIsFoundByTheNumberItWasGiven) {
    for (const char* filler : {"f1", "f2", "f3"}) make(filler);
    Receiver* a = make("a");
    Receiver* b = make("b");
    Receiver* c = make("c");
    EXPECT_EQ(mManager->addObjectSpawner(a), 0);
    EXPECT_EQ(mManager->addObjectSpawner(b), 1);
    EXPECT_EQ(mManager->addObjectSpawner(c), 2);
    EXPECT_EQ(mManager->addObjectSpawner(a), 0);  // present: unchanged
    EXPECT_EQ(mManager->getObjectSpawnerMap().size(), 3u);
    EXPECT_EQ(mManager->getObjectSpawnerMap().at(1), b);  // the map is keyed by the numbers too
    const std::pair<int, IObject*> found[] = {{0, a}, {1, b}, {2, c}, {3, nullptr}, {-1, nullptr}};
    for (const auto& [number, spawner] : found) EXPECT_EQ(mManager->getObjectSpawner(number), spawner) << number;

    mManager->removeObjectSpawner(b);
    mManager->removeObjectSpawner(b);  // absent: nothing
    EXPECT_EQ(mManager->getObjectSpawner(1), nullptr);
    EXPECT_EQ(mManager->getObjectSpawner(2), c);
    Receiver* d = make("d");
    EXPECT_EQ(mManager->addObjectSpawner(d), 1);
    EXPECT_EQ(mManager->getObjectSpawner(1), d);
    EXPECT_EQ(mManager->addObjectSpawner(b), 3);
    EXPECT_EQ(mManager->getObjectSpawner(3), b);
    for (Receiver* spawner : {a, b, c, d}) mManager->removeObjectSpawner(spawner);
    EXPECT_TRUE(mManager->getObjectSpawnerMap().empty());
    EXPECT_EQ(mManager->getObjectSpawner(0), nullptr);
}

}  // namespace messages_test
