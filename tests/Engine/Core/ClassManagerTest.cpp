/*
 * Drives a ClassManager with fake servers whose factories build small counted objects. A
 * TestServer hands its class and singleton lists to the manager, which later calls
 * TestA<N>::create; the N returned by which() then tells which registration won. The file-level
 * gAlive and gCreated record object lifetimes and construction order, and the manager writes its
 * singletons into the gSingleton slots. For each test the fixture makes a new manager and captures
 * the channel lines in a stream. When a test ends, releasing the manager must bring gAlive back to
 * zero.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"

using namespace vosk::zarn;

namespace {

constexpr uint32_t IID_ITestA = 90001;
constexpr uint32_t IID_ITestB = 90002;

// Shared by all TestA<N>; a static member would be counted separately for each N.
int gAlive = 0;
// Only grows during a test, so an object that was made and released again still shows here
// although gAlive is back at 0.
std::vector<std::string> gCreated;

class ITestA : public IBase {
public:
    virtual int which() const = 0;
};

template <int N>
class TestA : public ITestA, public RefCounted {
public:
    TestA() {
        ++gAlive;
        gCreated.push_back("A" + std::to_string(N));
    }
    ~TestA() override { --gAlive; }
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        // Hands out the object without adding a reference, so the result of a query must not be
        // released by the caller.
        if (iid == IID_IBase || iid == IID_ITestA) return const_cast<TestA*>(this);
        return nullptr;
    }
    int which() const override { return N; }
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<TestA>(iid, outer); }
};

class TestServer : public IClassServer, public RefCounted {
public:
    std::vector<ClassRegInfo> classes;
    std::vector<SingletonRegInfo> singletons;
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return (iid == IID_IBase || iid == IID_IClassServer) ? const_cast<TestServer*>(this) : nullptr;
    }
    void getClassList(std::vector<ClassRegInfo>& out) override {
        out.insert(out.end(), classes.begin(), classes.end());
    }
    void getSingletonList(std::vector<SingletonRegInfo>& out) override {
        out.insert(out.end(), singletons.begin(), singletons.end());
    }
};

// The manager fills these slots through an IBase**, so an ITestA and its IBase part must keep the
// same address; IBase has to stay the first base of ITestA.
ITestA* gSingletonB = nullptr;
ITestA* gSingletonA = nullptr;
ITestA* gSingletonLower = nullptr;

class ClassManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCreated.clear();
        setChannelStream(&out);
        manager = new ClassManager();
    }
    void TearDown() override {
        // The release comes before the checks because singletons still alive are destroyed by it.
        // The byte-wise order test, for example, ends with two objects alive.
        manager->release();
        // The stream is a member of the fixture and dies with it, so the channel must let go of it
        // here.
        setChannelStream(nullptr);
        EXPECT_EQ(gAlive, 0);
        EXPECT_EQ(gSingletonA, nullptr);
    }
    std::ostringstream out;
    ClassManager* manager = nullptr;
};

TEST_F(ClassManagerTest, DuplicateIdsAndNamesAreReportedAndFirstWins) {
    TestServer* s1 = new TestServer;
    s1->classes = {{7, "A.B", &TestA<1>::create}};
    TestServer* s2 = new TestServer;
    // Id 7 clashes with the first server's id, and "a.b" clashes with "A.B" because class names
    // are compared without regard to case.
    s2->classes = {{7, "Other", &TestA<2>::create}, {8, "a.b", &TestA<3>::create}};
    manager->registerServer(s1);
    manager->registerServer(s2);
    // Drops only the test's own reference; the manager holds one of its own while the server is
    // registered.
    s1->release();
    s2->release();
    EXPECT_EQ(out.str(),
              "\nSTREAM_ERROR: Duplicate registration of class id 7"
              "\nSTREAM_ERROR: Duplicate registration of class name \"a.b\"");

    IBase* obj = manager->createInstance(7u, IID_ITestA, nullptr);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(static_cast<ITestA*>(obj)->which(), 1);
    obj->release();

    uint32_t cid = 0;
    EXPECT_TRUE(manager->getClassID("A.b", cid));
    EXPECT_EQ(cid, 7u);
    std::string name;
    // Id 8 lost the name lookup but not its own entry: "a.b" leads to class 7, while class 8 still
    // reports "a.b" as its name.
    EXPECT_TRUE(manager->getClassName(8, name));
    EXPECT_EQ(name, "a.b");
    obj = manager->createInstance(std::string("A.B"), IID_ITestA, nullptr);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(static_cast<ITestA*>(obj)->which(), 1);
    obj->release();
}

TEST_F(ClassManagerTest, CreationFailuresLeaveNothingAlive) {
    TestServer* s = new TestServer;
    s->classes = {{7, "A", &TestA<1>::create}};
    manager->registerServer(s);
    s->release();
    EXPECT_EQ(manager->createInstance(IID_ITestA, nullptr), nullptr);  // no default class
    EXPECT_EQ(manager->createInstance(99u, IID_ITestA, nullptr), nullptr);
    EXPECT_EQ(manager->createInstance(7u, IID_ITestB, nullptr), nullptr);  // lacks the interface
    EXPECT_EQ(gAlive, 0);
    EXPECT_EQ(gCreated.size(), 1u);  // made once, then released again
    IBase* outer = manager;
    // A non-null outer is refused before anything is constructed, which is why gCreated stays at
    // 1.
    EXPECT_EQ(manager->createInstance(7u, IID_ITestA, outer), nullptr);
    EXPECT_EQ(gCreated.size(), 1u);

    manager->setDefaultClass(IID_ITestA, 7);
    uint32_t cid = 0;
    EXPECT_TRUE(manager->getDefaultClass(IID_ITestA, cid));
    EXPECT_EQ(cid, 7u);
    IBase* obj = manager->createInstance(IID_ITestA, nullptr);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(gAlive, 1);
    obj->release();
    // None of the failed creations above writes a line; the caller learns of them only from the
    // null result.
    EXPECT_TRUE(out.str().empty());
}

TEST_F(ClassManagerTest, SingletonsAreCreatedInByteWiseNameOrder) {
    TestServer* s = new TestServer;
    s->classes = {{7, "vosk.test.A", &TestA<1>::create}, {8, "vosk.test.B", &TestA<2>::create}};
    // Listed in neither creation nor name order, so that sorting is visible. Class 99 is not
    // registered, yet its singleton is accepted and the class is only looked up at creation.
    s->singletons = {{"b", reinterpret_cast<IBase**>(&gSingletonLower), IID_ITestA, 7},
                     {"Zeta", reinterpret_cast<IBase**>(&gSingletonB), IID_ITestA, 8},
                     {"Alpha", reinterpret_cast<IBase**>(&gSingletonA), IID_ITestA, 99}};
    manager->registerServer(s);
    s->release();
    EXPECT_EQ(out.str(),
              "\nSTREAM_DEBUG: Singleton \"b\" in added (default class: \"vosk.test.A\")"
              "\nSTREAM_DEBUG: Singleton \"Zeta\" in added (default class: \"vosk.test.B\")"
              "\nSTREAM_DEBUG: Singleton \"Alpha\" in added (default class: \"Unknown ID 99\")");
    out.str("");

    // Before the singletons exist this only records the class.
    EXPECT_TRUE(manager->setSingletonClass("Alpha", 7));
    // Singleton names are matched with case, unlike class names.
    EXPECT_FALSE(manager->setSingletonClass("alpha", 7));
    EXPECT_EQ(gAlive, 0);
    uint32_t cid = 0;
    // Fails although a class was just recorded, because no singleton object exists yet.
    EXPECT_FALSE(manager->getSingletonClass("Alpha", cid));

    manager->initSingletons();
    EXPECT_TRUE(manager->singletonsCreated());
    // "Alpha" gives A1 because setSingletonClass replaced its class 99 with 7 beforehand. Upper
    // case sorts before lower case: 'A' is 65, 'Z' 90 and 'b' 98.
    EXPECT_EQ(gCreated, (std::vector<std::string>{"A1", "A2", "A1"}));  // "Alpha" < "Zeta" < "b"
    EXPECT_EQ(out.str(),
              "\nSTREAM_DEBUG: Singleton \"Alpha\" was created using class: \"vosk.test.A\")"
              "\nSTREAM_DEBUG: Singleton \"Zeta\" was created using class: \"vosk.test.B\")"
              "\nSTREAM_DEBUG: Singleton \"b\" was created using class: \"vosk.test.A\")");
    ASSERT_NE(gSingletonA, nullptr);
    EXPECT_EQ(gSingletonA->which(), 1);

    // After, the singleton is made again at once; the old object is released.
    out.str("");
    EXPECT_TRUE(manager->setSingletonClass("Alpha", 8));
    EXPECT_EQ(gSingletonA->which(), 2);
    EXPECT_EQ(gAlive, 3);
    // Returns true even though creation fails: the name was known. The old object is released and
    // the slot cleared, so the count drops from 3 to 2.
    EXPECT_TRUE(manager->setSingletonClass("Alpha", 99));
    EXPECT_EQ(gSingletonA, nullptr);
    EXPECT_EQ(gAlive, 2);
    EXPECT_EQ(out.str(),
              "\nSTREAM_DEBUG: Singleton \"Alpha\" was created using class: \"vosk.test.B\")"
              "\nSTREAM_WARNING: Error creating singleton \"Alpha\" using class \"Unknown ID 99\"");
}

TEST_F(ClassManagerTest, DuplicateSingletonNameLaterModuleWins) {
    TestServer* s1 = new TestServer;
    s1->classes = {{7, "A", &TestA<1>::create}, {8, "B", &TestA<2>::create}};
    s1->singletons = {{"Alpha", reinterpret_cast<IBase**>(&gSingletonB), IID_ITestA, 7}};
    TestServer* s2 = new TestServer;
    // Replaces both the slot and the class of the first entry, the opposite of the rule for class
    // ids. Class 8 comes from the other server, so a singleton may use a class it did not bring
    // along.
    s2->singletons = {{"Alpha", reinterpret_cast<IBase**>(&gSingletonA), IID_ITestA, 8}};
    manager->registerServer(s1);
    manager->registerServer(s2);
    s1->release();
    s2->release();
    EXPECT_NE(out.str().find("\nSTREAM_ERROR: Singleton \"Alpha\" allready exists in another module!"),
              std::string::npos);
    manager->initSingletons();
    EXPECT_EQ(gSingletonB, nullptr);
    ASSERT_NE(gSingletonA, nullptr);
    EXPECT_EQ(gSingletonA->which(), 2);
}

constexpr uint32_t kIIDTestA = IID_ITestA;

TEST_F(ClassManagerTest, SmartItfCreatesThroughTheGlobalManager) {
    // SmartItf::create goes through the global pointer, so the fixture's manager stands in for it
    // and the former value is put back at the end.
    ClassManager* saved = classManager;
    classManager = manager;
    TestServer* s = new TestServer;
    s->classes = {{7, "A", &TestA<4>::create}};
    manager->registerServer(s);
    s->release();
    {
        SmartItf<ITestA, &kIIDTestA> p;
        EXPECT_EQ(p.query(IID_IBase), nullptr);
        // A failed create leaves the pointer empty.
        EXPECT_FALSE(p.create(99));
        EXPECT_EQ(p.get(), nullptr);
        EXPECT_TRUE(p.create(7));
        EXPECT_EQ(p->which(), 4);
        EXPECT_NE(p.query(IID_ITestA), nullptr);
        SmartItf<ITestA, &kIIDTestA> copy(p);
        std::vector<SmartItf<ITestA, &kIIDTestA>> many(3, p);
        // The original, the copy and the three vector elements all share one object.
        EXPECT_EQ(gAlive, 1);
        auto& same = copy;  // self-assignment, written so that the compiler does not object
        copy = same;
        EXPECT_EQ(gAlive, 1);
    }
    EXPECT_EQ(gAlive, 0);
    classManager = saved;
}

TEST_F(ClassManagerTest, AnswersItsOwnInterfacesAndUnregisters) {
    EXPECT_EQ(manager->queryInterface(IID_IBase), static_cast<IBase*>(static_cast<IClassManager*>(manager)));
    EXPECT_NE(manager->queryInterface(IID_IClassManager), nullptr);
    EXPECT_EQ(manager->queryInterface(IID_IModule), nullptr);
    TestServer* s = new TestServer;
    s->classes = {{7, "A", &TestA<1>::create}};
    manager->registerServer(s);
    // One reference from new and one from the manager.
    EXPECT_EQ(s->refCount(), 2);
    manager->unregisterServer(s);
    EXPECT_EQ(s->refCount(), 1);
    IBase* obj = manager->createInstance(7u, IID_ITestA, nullptr);  // classes stay registered
    ASSERT_NE(obj, nullptr);
    obj->release();
    s->release();
    // A null server is ignored.
    manager->registerServer(nullptr);
    IBase* cm = ClassManager::create(IID_IClassManager, nullptr);
    ASSERT_NE(cm, nullptr);
    cm->release();
}

}  // namespace
