// The resource manager's order, loading under a memory limit and its statistics.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Io/AssertCapture.h"
#include "Engine/Io/Stream.h"
#include "Engine/IoResource/ResourceManager.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

// Tests the resource manager through fake resources that need no files or threads. A test
// registers resources on a fresh manager, gives them priorities, calls update, then reads the
// flags and call counts kept by the fakes, the manager's statistics and the captured log. The
// fakes' public switches steer the outcome: a load may finish at once, stay pending, fail to start
// or be forbidden, and an unload may be refused. Registration comes before addPriority, which
// ignores unknown resources, and priorities are given anew before each update that needs them.
// Ordering by type, priority and last use is also checked alone, without a manager.
class FakeResult : public IAsyncResult, public RefCounted {
public:
    explicit FakeResult(bool completed) : completed(completed) {}
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IAsyncResult ? const_cast<FakeResult*>(this) : nullptr;
    }
    bool isCompleted() override { return completed; }
    bool wait(int) override { return completed; }
    bool completed;
};

// A resource of a given size whose loads finish at once unless `asyncLoads` is set; it is
// lost until loaded. It is kept on the stack: the manager holds no reference except for a
// pending load, and the tests end every pending load.
class FakeResource : public IResource, public RefCounted {
public:
    // Passing true for loaded starts the resource in memory with no load counted, so a test can
    // fill the limit before the first update.
    FakeResource(std::string name, unsigned size, bool loaded = false)
        : name(std::move(name)), size(size), loaded(loaded) {}
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IResource ? const_cast<FakeResource*>(this) : nullptr;
    }
    bool isLoaded() override { return loaded; }
    IAsyncResult* beginLoad() override {
        // Counted before the failure check, so a start that fails still shows up as an attempt.
        ++beginLoads;
        if (failStart) return nullptr;
        // With asyncLoads unset the result is born completed; otherwise it stays pending until a
        // test sets its completed flag.
        lastResult = new FakeResult(!asyncLoads);
        return lastResult;
    }
    void endLoad(IAsyncResult* result) override {
        // Ending a load whose result is still pending fails the test, so this guards the manager's
        // order of calls in each test that loads something.
        EXPECT_TRUE(result->isCompleted());
        loaded = true;
        ++endLoads;
    }
    // Reports success but leaves loaded alone. A test that sees loaded turn true through the
    // manager therefore knows the load went through beginLoad and endLoad.
    bool load() override { return true; }
    bool reload() override { return true; }
    bool save() override { return true; }
    bool isModified() override { return false; }
    bool unload() override {
        // Counts requests, not successes: a refused unload raises this too while loaded stays
        // true.
        ++unloads;
        if (refuseUnload) return false;
        loaded = false;
        return true;
    }
    std::string getName() override { return name; }
    uint32_t getSize() override { return size; }
    bool canLoad() override { return allowLoad; }
    // Lost is the exact opposite of loaded here, so a pending load still reports the resource as
    // lost until endLoad.
    bool isLost() override { return !loaded; }

    std::string name;
    unsigned size;
    bool loaded;
    bool asyncLoads = false;
    bool failStart = false;
    bool refuseUnload = false;
    bool allowLoad = true;
    int beginLoads = 0, endLoads = 0, unloads = 0;
    // A plain pointer that takes no reference of its own. Use it while the load is pending; after
    // that the result may be gone.
    FakeResult* lastResult = nullptr;
};

// Captures the channel output for the test's lifetime.
class ChannelCapture {
public:
    // The member out is already built when this body runs, and the destructor body detaches the
    // stream before out is destroyed, so the channel never holds a dead stream.
    ChannelCapture() { setChannelStream(&out); }
    ~ChannelCapture() { setChannelStream(nullptr); }
    std::string text() const { return out.str(); }
    std::ostringstream out;
};

struct ManagerFixture : ::testing::Test {
    ResourceManager* manager = new ResourceManager();
    ChannelCapture capture;
    // The manager is released in the body, before the members are destroyed, so anything it logs
    // on the way out still reaches capture. A test's stack resources are already gone by then, so
    // releasing the manager must not call into entries left registered.
    ~ManagerFixture() override { manager->release(); }

    // Names in the manager's own sequence, highest rank first once an update has sorted the
    // entries.
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const ResourceInfo& info : manager->getEntries()) names.push_back(info.name);
        return names;
    }
};

// Fills just the three fields that the comparison cases vary; the entry has no resource behind it.
ResourceInfo entry(int type, float priority, unsigned lastUsed) {
    ResourceInfo info;
    info.type = ResourceType(type);
    info.priority = priority;
    info.lastUsed = lastUsed;
    return info;
}

}  // namespace

TEST(ResourceOrder, LessFollowsTypeThenPriorityThenUse) {
    struct Case {
        ResourceInfo a, b;
        bool less;
    };
    const Case cases[] = {
        {entry(0, 5, 9), entry(1, 0, 0), true},  // type 0 below type 1
        {entry(1, 0, 0), entry(0, 5, 9), false},
        {entry(0, 1, 0), entry(0, 0, 0), true},  // a wanted entry below one with no priority
        {entry(0, 0, 1), entry(0, 0, 2), true},  // both without priority: earlier use below
        {entry(0, 0, 2), entry(0, 0, 1), false},
        {entry(0, 0, 2), entry(0, 3, 1), false},  // no priority is never below a wanted entry
        {entry(0, 9, 1), entry(0, 1, 2), true},   // both wanted: earlier use below
        {entry(0, 1, 2), entry(0, 9, 2), true},   // same use: lower priority below
        {entry(0, 9, 2), entry(0, 1, 2), false},
        {entry(0, 4, 2), entry(0, 4, 2), false},  // equal entries
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a < c.b, c.less) << c.a.type << " " << c.a.priority << " " << c.a.lastUsed << " vs " << c.b.type
                                     << " " << c.b.priority << " " << c.b.lastUsed;
        // Greater is expected to be the plain negation of less, so for the equal pair in the last
        // case a > b holds although neither is below the other.
        EXPECT_EQ(c.a > c.b, !c.less);
    }
}

TEST_F(ManagerFixture, UnloadsTheLowestPriorityToMakeRoom) {
    manager->setMemoryLimit(3);  // 3072 bytes
    // The three loaded resources fill the 3072 bytes exactly, so wanted is 1000 bytes short.
    // Unloading low frees 1024, which is more than 1000, and mid can stay.
    FakeResource low("low", 1024, true), mid("mid", 1024, true), high("high", 1024, true), wanted("wanted", 1000);
    for (FakeResource* r : {&low, &mid, &high, &wanted}) manager->registerResource(r, RTNormal);
    manager->addPriority(&low, 1.0f);
    manager->addPriority(&mid, 2.0f);
    manager->addPriority(&high, 4.0f);
    manager->addPriority(&wanted, 3.0f);
    manager->update(10.0f);

    EXPECT_EQ(order(), (std::vector<std::string>{"high", "wanted", "mid", "low"}));
    EXPECT_TRUE(wanted.loaded);
    EXPECT_FALSE(low.loaded);
    EXPECT_EQ(low.unloads, 1);
    EXPECT_EQ(mid.unloads + high.unloads, 0);
    EXPECT_EQ(manager->getNumLoadedResources(), 3u);
    // 3072 - 1024 + 1000 = 3048 bytes loaded. The total below counts lost resources as well: 3072
    // + 1000 = 4072.
    EXPECT_EQ(manager->getLoadedResourcesSize(), 3048u);
    EXPECT_EQ(manager->getResourcesSize(), 4072u);
    EXPECT_EQ(manager->getNumResources(), 4u);
    // The trailing 1 is the result of unload printed as a number; a refusal prints 0.
    const std::string unloading = "\nSTREAM_DEBUG: Unloading resource: \"low\" (priority: 1, size: 1024), tmpResult: 1";
    EXPECT_NE(capture.text().find(unloading), std::string::npos) << capture.text();
    // Priorities last one frame.
    for (const ResourceInfo& info : manager->getEntries()) EXPECT_EQ(info.priority, 0.0f);
    EXPECT_EQ(manager->getFrame(), 1u);
}

// Both loaded entries rank above wanted, so nothing may be given up for it. Without room the load
// is not even started, hence no beginLoad call.
TEST_F(ManagerFixture, NeverUnloadsAnEntryWorthAsMuchAsTheOneToLoad) {
    manager->setMemoryLimit(2);
    FakeResource a("a", 1024, true), b("b", 1024, true), wanted("wanted", 1024);
    for (FakeResource* r : {&a, &b, &wanted}) manager->registerResource(r, RTNormal);
    manager->addPriority(&a, 5.0f);
    manager->addPriority(&b, 5.0f);
    manager->addPriority(&wanted, 1.0f);
    manager->update(10.0f);
    EXPECT_FALSE(wanted.loaded);
    EXPECT_EQ(a.unloads + b.unloads, 0);
    EXPECT_EQ(wanted.beginLoads, 0);
}

TEST_F(ManagerFixture, ANeedOfZeroUnloadsNothing) {
    manager->setMemoryLimit(100);  // 102,400 bytes
    // 100000 + 2400 is exactly the limit of 102400, so the need is 0. Having no priority, big
    // ranks below small and would be the one to go if a need of 0 still triggered an unload.
    FakeResource big("big", 100000, true), small("small", 2400);
    manager->registerResource(&big, RTNormal);
    manager->registerResource(&small, RTNormal);
    manager->addPriority(&small, 1.0f);
    manager->update(10.0f);
    EXPECT_EQ(big.unloads, 0);
    EXPECT_TRUE(small.loaded);
    EXPECT_EQ(manager->getLoadedResourcesSize(), 102400u);
}

TEST_F(ManagerFixture, FreeingExactlyTheExcessIsNotEnough) {
    // 1000 bytes over the limit: the 600 and 400 byte resources at the least end go, and one
    // more, since nothing is enough until more than the excess is gone.
    manager->setMemoryLimit(1);  // 1024 bytes
    FakeResource r600("r600", 600, true), r400("r400", 400, true), r1024("r1024", 1024, true), top("top", 0, true);
    // Registration order and equal use give the order top, r1024, r400, r600 after the sort.
    manager->registerResource(&r600, RTNormal);
    manager->registerResource(&r400, RTNormal);
    manager->registerResource(&r1024, RTNormal);
    manager->registerResource(&top, RTNormal);
    // All four were last used in the same frame, so these rising priorities settle the rank, with
    // r600 lowest.
    manager->addPriority(&r600, 1.0f);
    manager->addPriority(&r400, 2.0f);
    manager->addPriority(&r1024, 3.0f);
    manager->addPriority(&top, 4.0f);
    for (FakeResource* r : {&r600, &r400, &r1024}) r->allowLoad = false;  // keep them out once unloaded
    manager->update(10.0f);                                               // loaded 2024 bytes, limit 1024
    EXPECT_FALSE(r600.loaded);
    EXPECT_FALSE(r400.loaded);
    // The case that tells "more than" from "at least": 600 + 400 frees 1000, equal to the excess,
    // so r1024 goes too.
    EXPECT_FALSE(r1024.loaded);
    EXPECT_TRUE(top.loaded);
    EXPECT_EQ(manager->getLoadedResourcesSize(), 0u);
    // top has size 0, so it counts as a loaded resource while adding nothing to the loaded size.
    EXPECT_EQ(manager->getNumLoadedResources(), 1u);
}

TEST_F(ManagerFixture, ImportantResourcesLoadFirstAndUnloadLast) {
    manager->setMemoryLimit(2);
    // Together 2524 bytes against a limit of 2048, so one of them must stay out. Type outranks
    // priority, so important wins with 1 against 9.
    FakeResource normal("normal", 1500), important("important", 1024);
    manager->registerResource(&normal, RTNormal);
    manager->registerResource(&important, RTImportant);
    manager->addPriority(&normal, 9.0f);
    manager->addPriority(&important, 1.0f);
    manager->update(10.0f);
    EXPECT_TRUE(important.loaded);
    // Loading normal would take 476 bytes more than the limit allows, and important may not be
    // unloaded for a lower entry.
    EXPECT_FALSE(normal.loaded);
    EXPECT_EQ(order(), (std::vector<std::string>{"important", "normal"}));

    // Over the limit: the normal resource goes before the important one.
    normal.loaded = true;
    // The flag was set behind the manager's back, so this relies on update reading the loaded
    // state from the resources again. Both priorities are back at 0 and type alone decides who
    // goes.
    manager->update(10.0f);
    EXPECT_EQ(normal.unloads, 1);
    EXPECT_EQ(important.unloads, 0);
}

TEST_F(ManagerFixture, APendingLoadHoldsBackEveryUpdateUntilItCompletes) {
    FakeResource slow("slow", 10), next("next", 10);
    slow.asyncLoads = true;
    manager->registerResource(&slow, RTImportant);
    manager->registerResource(&next, RTNormal);
    manager->addPriority(&slow, 1.0f);
    manager->update(10.0f);
    EXPECT_TRUE(manager->isLoading());
    // The update that starts the load still counts as a frame; the held-back one below does not.
    EXPECT_EQ(manager->getFrame(), 1u);
    EXPECT_EQ(next.beginLoads, 0);  // one load at a time

    manager->addPriority(&next, 7.0f);
    manager->update(10.0f);
    EXPECT_EQ(manager->getFrame(), 1u);
    EXPECT_EQ(manager->getResourceInfo(&next)->priority, 7.0f);  // not reset while held back
    EXPECT_EQ(slow.endLoads, 0);

    slow.lastResult->completed = true;
    // One update both ends the finished load and carries on with the walk, which is why next is
    // loaded as well.
    manager->update(10.0f);
    EXPECT_EQ(slow.endLoads, 1);
    EXPECT_TRUE(slow.loaded);
    EXPECT_TRUE(next.loaded);
    EXPECT_FALSE(manager->isLoading());
    EXPECT_EQ(manager->getFrame(), 2u);
    EXPECT_EQ(slow.refCount(), 1);  // the manager gave its reference back
}

TEST_F(ManagerFixture, ALoadThatCannotStartIsReportedAndRetried) {
    FakeResource broken("broken", 10), later("later", 10);
    broken.failStart = true;
    manager->registerResource(&broken, RTImportant);
    manager->registerResource(&later, RTNormal);
    // Neither entry was given a priority: when there is room, unwanted entries are loaded too. A
    // failed start leaves no pending load, so the next update walks the list again from the top.
    manager->update(10.0f);
    EXPECT_NE(capture.text().find("\nSTREAM_DEBUG: Error starting async load of resource \"broken\""),
              std::string::npos);
    EXPECT_FALSE(later.loaded);  // the walk stopped
    broken.failStart = false;
    manager->update(10.0f);
    EXPECT_TRUE(broken.loaded);
    EXPECT_TRUE(later.loaded);
}

TEST_F(ManagerFixture, SkipsResourcesThatMayNotLoadAndKeepsRefusedUnloadsCounted) {
    FakeResource blocked("blocked", 10), free("free", 10);
    blocked.allowLoad = false;
    manager->registerResource(&blocked, RTImportant);
    manager->registerResource(&free, RTNormal);
    manager->update(10.0f);
    EXPECT_EQ(blocked.beginLoads, 0);
    EXPECT_TRUE(free.loaded);  // the walk went on past the blocked one

    // Takes free out of the statistics, though it stays loaded, so the counts below concern held
    // alone.
    manager->unregisterResource(&free);
    manager->setMemoryLimit(1);
    FakeResource held("held", 1024, true);
    held.refuseUnload = true;
    // blocked is RTImportant and so ranks above held in spite of held's priority, which makes held
    // a candidate. That held is asked at all shows room is made before canLoad is consulted.
    manager->registerResource(&held, RTNormal);
    manager->addPriority(&held, 1.0f);
    manager->update(10.0f);  // the blocked resource needs 10 bytes more: held is asked and refuses
    EXPECT_EQ(held.unloads, 1);
    EXPECT_TRUE(held.loaded);
    EXPECT_EQ(manager->getNumLoadedResources(), 1u);
    EXPECT_EQ(manager->getLoadedResourcesSize(), 1024u);
    EXPECT_NE(capture.text().find("Unloading resource: \"held\" (priority: 1, size: 1024), tmpResult: 0"),
              std::string::npos);
}

TEST_F(ManagerFixture, RegistrationLookupAndPriorities) {
    FakeResource a("a", 1), b("b", 1), stranger("stranger", 1);
    manager->registerResource(&a, RTNormal);
    manager->registerResource(&b, RTNormal);
    manager->registerResource(&a, RTImportant);  // replaces the first registration
    EXPECT_EQ(manager->getNumResources(), 2u);
    EXPECT_EQ(manager->getResourceInfo(&a)->type, RTImportant);
    EXPECT_EQ(manager->getResourceInfo("b")->resource, &b);
    // Lookup by name is case sensitive, and an unknown name gives null.
    EXPECT_EQ(manager->getResourceInfo("B"), nullptr);

    manager->addPriority(&stranger, 3.0f);  // not registered: ignored
    EXPECT_EQ(manager->getResourceInfo(&stranger), nullptr);
    manager->addPriority(&b, 2.0f);
    manager->addPriority(&b, 1.0f);  // keeps the larger
    EXPECT_EQ(manager->getResourceInfo(&b)->priority, 2.0f);

    manager->unregisterResource(&a);
    // Unregistering a resource a second time has no effect.
    manager->unregisterResource(&a);
    EXPECT_EQ(manager->getResourceInfo(&a), nullptr);
    EXPECT_EQ(manager->getNumResources(), 1u);

    korrin_test::AssertCapture asserts;
    manager->registerResource(nullptr, RTNormal);
    // ASSERT rather than EXPECT, so the test stops here instead of indexing an empty list.
    ASSERT_EQ(asserts.get().size(), 1u);
    // The recorded text is the condition after macro expansion: __null is what GCC and Clang
    // headers use for NULL, so this string depends on the compiler.
    EXPECT_EQ(asserts.get()[0].expression, "resource != __null");
    EXPECT_EQ(asserts.get()[0].path, "Engine/IoResource/ResourceManager");
    EXPECT_EQ(manager->getNumResources(), 1u);
}

TEST_F(ManagerFixture, ImmediateLoadsGoOnWhileTheBudgetLasts) {
    FakeResource a("a", 10), b("b", 10);
    manager->registerResource(&a, RTImportant);
    manager->registerResource(&b, RTNormal);
    // The budget is checked after a load, not before it, so even a budget of 0 brings in one
    // resource per update.
    manager->update(0.0f);  // no time at all: the first load ends the walk
    EXPECT_TRUE(a.loaded);
    EXPECT_FALSE(b.loaded);
    manager->update(0.0f);
    EXPECT_TRUE(b.loaded);

    FakeResource c("c", 10), d("d", 10);
    manager->registerResource(&c, RTNormal);
    manager->registerResource(&d, RTNormal);
    manager->update(60.0f);  // both in one update
    EXPECT_TRUE(c.loaded);
    EXPECT_TRUE(d.loaded);
    EXPECT_EQ(manager->getNumLoadedResources(), 4u);
}

TEST_F(ManagerFixture, InstantLoadingLoadsOnRegistration) {
    manager->setInstantLoading(true);
    EXPECT_TRUE(manager->getInstantLoading());
    FakeResource a("a", 10), b("b", 10);
    // No update is called in this test, so the load has to happen inside registerResource.
    manager->registerResource(&a, RTNormal);
    manager->registerResource(&b, RTNormal);
    EXPECT_TRUE(a.loaded);
    EXPECT_TRUE(b.loaded);
    manager->unloadAll();
    EXPECT_FALSE(a.loaded);
    EXPECT_FALSE(b.loaded);
}

TEST_F(ManagerFixture, PrintsThePriorityList) {
    FakeResource a("a", 100, true), b("b", 5);
    manager->registerResource(&a, RTNormal);
    manager->registerResource(&b, RTImportant);
    manager->addPriority(&a, 2.5f);
    // The list comes out ranked without an update: b was registered second and has no priority,
    // but its type puts it first.
    manager->tempPrintPriorityList();
    EXPECT_EQ(capture.text(),
              "\nSTREAM_INFO: Resource: LOST: \"b\", lastUsed: 0, priority: 0, size: 5"
              "\nSTREAM_INFO: Resource: \"a\", lastUsed: 0, priority: 2.5, size: 100");
}

TEST(ResourceManagerLimit, KiloBytesAreScaledForTheWorkingManagerOnly) {
    auto* working = static_cast<IResourceManager*>(ResourceManager::create(IID_IResourceManager, nullptr));
    auto* null = static_cast<IResourceManager*>(NullResourceManager::create(IID_IResourceManager, nullptr));
    for (IResourceManager* m : {working, null}) {
        // Both report the same default, in the same unit that setMemoryLimit takes.
        EXPECT_EQ(m->getMemoryLimit(), 50000u);
        m->setMemoryLimit(2048);
        EXPECT_EQ(m->getMemoryLimit(), 2048u);
    }
    // 4194304 is 2 to the 22nd, so scaling by 1024 gives 2 to the 32nd plus 5120. The 32-bit value
    // keeps 5120, which reads back as 5.
    working->setMemoryLimit(4194304u + 5u);  // wraps at 32 bits: 5 KiB
    EXPECT_EQ(working->getMemoryLimit(), 5u);
    EXPECT_NE(working->queryInterface(IID_IResourceStats), nullptr);
    EXPECT_EQ(null->queryInterface(IID_IResourceStats), nullptr);
    // A non-null second argument makes create return null. working serves here merely as a pointer
    // that is not null.
    EXPECT_EQ(ResourceManager::create(IID_IResourceManager, reinterpret_cast<IBase*>(working)), nullptr);
    working->release();
    null->release();
}
