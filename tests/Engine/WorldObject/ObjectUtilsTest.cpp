// The world's object utilities: flag and root walks, geometry look-ups through levels of detail,
// child collection, text forms of references and the choice of entry points.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/WorldObject/IEntryPointObject.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IPlayer.h"
#include "Engine/WorldObject/IPlayerManager.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/ObjectUtils.h"
#include "PlayerManagerStandIn.h"
#include "Engine/WorldObject/LodSearch.h"
#include "WorldStandIns.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;
using standin::Geometry;
using StandIn = standin::Object;

namespace {

// Flags that make() gives an object unless the test passes its own; tests that need one more bit
// add it, as in kRoot | 0x40000.
constexpr uint32_t kRoot = 0x2090400u | OFHasCollision;

// Answers the one look-up these tests need: the entry point for input id 3. Which root is asked
// does not matter as long as it is not null, and the answer stays null until a test sets
// entryOfVehicle.
class TemplateManager : public standin::TemplateManager {
public:
    IObject* getObjectOfIIDAndInputId(IObject* root, uint32_t iid, int inputId) override {
        return root && iid == IID_IEntryPointObject && inputId == 3 ? entryOfVehicle : nullptr;
    }
    IObject* entryOfVehicle = nullptr;
};

// Keeps what setVehicle is given, so that a test can read the vehicle and input id back. It lives
// on the test's stack, so its counting is fixed at 1 and release() never deletes it.
class Player : public IPlayer {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t getClassID() const override { return CID_Player; }
    void setName(const std::string& n) override { name = n; }
    const std::string& getName() const override { return name; }
    void setFlags(const Flag32Bits&) override {}
    bool testFlags(const Flag32Bits&) const override { return false; }
    void handleUpdate(float, unsigned int) override {}
    UpdateFreqencyType getUpdateFrequencyType() override { return 0; }
    void setUpdateFrequencyType(UpdateFreqencyType) override {}
    void handleInput(const io::PlayerInput&, float) override {}
    ICameraObject* getCamera() override { return nullptr; }
    IObject* getVehicle() override { return vehicle; }
    // Takes any object and id without looking for an entry point, so a toggle's arguments arrive
    // in the fields unchanged.
    bool setVehicle(IObject* object, int id) override {
        vehicle = object;
        inputId = id;
        return true;
    }
    int getInputId() override { return inputId; }
    int getId() override { return 0; }
    void setId(int) override {}

    std::string name;
    IObject* vehicle = nullptr;
    int inputId = -1;
};

// Knows Ann by her name.
class PlayerManager : public standin::PlayerManagerStandIn {
public:
    // Compares exactly, case included; every other name gives null, which the read of "Bob" relies
    // on.
    IPlayer* getPlayerFromName(const std::string& n) override { return n == "Ann" ? ann : nullptr; }
    IPlayer* ann = nullptr;
};

class GeometryTemplate : public geom::IGeometryTemplate {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    uint32_t getClassID() const override { return 1; }
    void setName(const std::string&) override {}
    const std::string& getName() const override { return name; }
    // Each call makes a new geometry, whose one reference passes to the caller. The 2 comes back
    // as its radius of 2.0, which shows that the object got a geometry made here.
    geom::IGeometry* createGeometry() override { return new Geometry(2); }
    std::string name = "crate_m1";
};

// Holds a single template, found as "crate_m1"; any other name gives null, so that setGeometry can
// be seen to fail on an unknown template.
class GeometryTemplateManager : public geom::IGeometryTemplateManager {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void addTemplate(geom::IGeometryTemplate*, const std::string&) override {}
    geom::IGeometryTemplate* createTemplate(uint32_t, const std::string&) override { return nullptr; }
    geom::IGeometryTemplate* getTemplate(const std::string& n) override { return n == "crate_m1" ? &crate : nullptr; }
    void setActive(geom::IGeometryTemplate*) override {}
    geom::IGeometryTemplate* getActive() override { return nullptr; }
    void deleteAll() override {}
    const std::vector<geom::IGeometryTemplate*>& getAllUsedTemplates() const override { return used; }
    const std::string& getWorkingFolderAndFile(geom::IGeometryTemplate*) const override { return crate.name; }
    void preCreateInstances() override {}
    void releasePreCreateInstances() override {}
    GeometryTemplate crate;
    std::vector<geom::IGeometryTemplate*> used;
};

// An entry point that is a world object.
class EntryPoint : public StandIn, public IEntryPointObject {
public:
    using StandIn::Object;
    // Both bases declare addRef and release. Forwarding to StandIn gives the object one count,
    // whichever interface it is held by.
    int32_t addRef() override { return StandIn::addRef(); }
    int32_t release() override { return StandIn::release(); }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        // The entry point base has its own address inside the object, so the pointer must be
        // converted by a cast to that base before it is returned as IBase. All other ids are left
        // to StandIn.
        if (iid == IID_IEntryPointObject) return static_cast<IEntryPointObject*>(const_cast<EntryPoint*>(this));
        return StandIn::queryInterface(iid);
    }
    bool enter(IPlayer*, int&) override { return true; }
    bool exit(IPlayer*) override { return true; }
    IPlayer* getPlayer() override { return nullptr; }
};

// Puts an object manager, a template manager and a player manager behind the engine's global
// pointers for one test. Objects come from make(), which notes them for release in TearDown.
class Utilities : public ::testing::Test {
protected:
    void SetUp() override {
        setChannelStream(&channel);
        manager = new ObjectManager();
        manager->initGrid(Vec2(-512, -512), Vec2(512, 512), 7, Vec3(0, 200, 2000));
        objectManager = manager;
        objectTemplateManager = &templates;
        playerManager = &players;
    }
    void TearDown() override {
        // The objects go first, while the manager they were constructed with and the other globals
        // are still there.
        for (StandIn* o : objects) o->release();
        objectManager = nullptr;
        objectTemplateManager = nullptr;
        playerManager = nullptr;
        geom::geometryTemplateManager = nullptr;
        // A static switch outlives the fixture, so it is put back for the next test.
        LodObjectSwitches::m_forceHighestLod = false;
        manager->release();
        // The channel writes into a member of this fixture, so the pointer must be gone before the
        // member is destroyed.
        setChannelStream(nullptr);
    }
    // Makes a T for the fixture's manager and links it under the parent, if there is one. The
    // caller gets a borrowed pointer: the reference belongs to the objects list and is given up in
    // TearDown, so a test must not release it.
    template <class T = StandIn>
    T* make(uint32_t flags = kRoot, StandIn* parent = nullptr, standin::Template* t = nullptr) {
        auto* o = new T(manager, t, flags);
        objects.push_back(o);
        if (parent) parent->addChild(o);
        return o;
    }

    // As a member it exists before SetUp makes the object manager and until after TearDown has
    // released it.
    standin::CullerClasses classes;
    std::ostringstream channel;
    ObjectManager* manager = nullptr;
    TemplateManager templates;
    PlayerManager players;
    std::vector<StandIn*> objects;
};

TEST_F(Utilities, FlagsChangeDepthFirstParentBeforeChildren) {
    StandIn* parent = make();
    StandIn* first = make(kRoot, parent);
    StandIn* inner = make(kRoot, first);
    StandIn* second = make(kRoot, parent);
    // The list is static and may hold calls from earlier tests or from building the tree; only
    // those of the walk below are wanted.
    StandIn::sFlagCalls.clear();
    // The second argument holds the bits to set, the third the bits to clear. The whole branch
    // under first, inner included, is done before second.
    updateFlagsRecursive(parent, 0x40000, 0);
    EXPECT_EQ(StandIn::sFlagCalls, (std::vector<IObject*>{parent, first, inner, second}));
    EXPECT_TRUE(second->mFlags & 0x40000);
}

// Asking for the leaf's root fills the cache of the objects on the way up as well, here leaf and
// mid. A cached answer is returned unchecked, so a change of parent has to clear the caches below
// it.
TEST_F(Utilities, RootParentIsCachedUntilTheParentChanges) {
    StandIn* root = make();
    StandIn* mid = make(kRoot, root);
    StandIn* leaf = make(kRoot, mid);
    EXPECT_EQ(getRootParent(root), root);
    EXPECT_EQ(getRootParent(leaf), root);
    EXPECT_EQ(leaf->mCachedRootParent, root);
    EXPECT_EQ(mid->mCachedRootParent, root);
    leaf->mCachedRootParent = mid;  // answered from the cache while it is set
    EXPECT_EQ(getRootParent(leaf), mid);

    StandIn* other = make();
    // Only mid is moved, yet leaf's cache must be emptied too: it still holds mid from the step
    // above and would otherwise go on answering with it.
    mid->setParent(other);
    EXPECT_EQ(leaf->mCachedRootParent, nullptr);
    EXPECT_EQ(getRootParent(leaf), other);
}

TEST_F(Utilities, TextFormsOfReferences) {
    StandIn* named = make();
    named->mName = "crate";
    named->updateFlags(OFIsInNameHash, 0);
    manager->addObjectToNameHash(named);
    // Makes an object with a chosen id. It is unregistered while the id changes and registered
    // again afterwards, so that the manager knows it by the new id and not by the one it was made
    // with.
    auto withId = [&](uint32_t id) {
        StandIn* o = make();
        manager->unregisterObject(o);
        o->mId = id;
        manager->registerObject(o);
        o->updateFlags(OFIsInGrid, 0);
        return o;
    };
    StandIn* unnamed = withId(17);
    StandIn* zero = withId(0);
    standin::Template crateTemplate("crate_template");
    templates.templates["crate_template"] = &crateTemplate;
    Player ann;
    ann.name = "Ann";
    players.ann = &ann;

    std::ostringstream out;
    // The casts select the output operator of each interface, and a null pointer of each type has
    // its own text. An object is written by its name if it has one, otherwise as "id" and its
    // number.
    out << static_cast<IObject*>(nullptr) << " " << static_cast<IObject*>(unnamed) << " "
        << static_cast<IObject*>(named) << " " << static_cast<const IObjectTemplate*>(nullptr) << " "
        << static_cast<const IObjectTemplate*>(&crateTemplate) << " " << static_cast<IPlayer*>(nullptr) << " "
        << static_cast<IPlayer*>(&ann);
    EXPECT_EQ(out.str(), "NoObject id17 crate NoObjectTemplate crate_template NoPlayer Ann");

    struct Case {
        const char* text;
        IObject* expected;
    };
    // The prefix "id" counts in either case and is followed by a number. In "idler" no digits
    // follow, which reads as 0 and finds the object with id 0. Other words are looked up as names,
    // ignoring case.
    const Case cases[] = {
        {"id17", unnamed}, {"ID17", unnamed}, {"idler", zero}, {"CRATE", named}, {"nothing", nullptr}};
    for (const Case& k : cases) {
        std::istringstream in(k.text);
        // Starts as a non-null pointer that is never followed, so the null expected for "nothing"
        // must have been written by the read.
        IObject* read = reinterpret_cast<IObject*>(1);
        in >> read;
        EXPECT_EQ(read, k.expected) << k.text;
    }
    std::istringstream in("crate_template missing Ann Bob");
    const IObjectTemplate* t1 = nullptr;
    // t2 and p2 start out set, so that their nulls show a failed look-up overwriting the old
    // value. The stream stays usable after one: "Ann" is still read after "missing".
    const IObjectTemplate* t2 = &crateTemplate;
    IPlayer* p1 = nullptr;
    IPlayer* p2 = &ann;
    in >> t1 >> t2 >> p1 >> p2;
    EXPECT_EQ(t1, &crateTemplate);
    EXPECT_EQ(t2, nullptr);
    EXPECT_EQ(p1, &ann);
    EXPECT_EQ(p2, nullptr);
}

// The two predicates act differently. One that fails the include test is left out of the list, but
// its children are still visited; one that meets the stop test is left out together with
// everything below it.
TEST_F(Utilities, ChildCollectionWithIncludeAndStopPredicates) {
    StandIn* root = make();
    StandIn* a = make(kRoot | 0x40000, root);
    StandIn* a1 = make(kRoot, a);
    StandIn* b = make(kRoot | 0x40000, root);
    std::vector<IObject*> out;
    getChilds(root, out, nullptr, nullptr);
    EXPECT_EQ(out, (std::vector<IObject*>{root, a, a1, b}));
    out.clear();
    ObjectFlagPredicator saveable(0x40000);
    getChilds(root, out, &saveable, nullptr);
    EXPECT_EQ(out, (std::vector<IObject*>{a, b}));
    out.clear();
    // a and b carry the bit and end the walk there, so a1 is not listed although it lacks the bit
    // itself.
    getChilds(root, out, nullptr, &saveable);
    EXPECT_EQ(out, std::vector<IObject*>{root});
    out.clear();
    // With no bits asked for, every object matches. Used as the stop test it ends the walk at the
    // root, before the root is listed.
    ObjectFlagPredicator everything(0);
    getChilds(root, out, nullptr, &everything);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(everything.predicate(a1));
    EXPECT_FALSE(saveable.predicate(a1));

    // A level-of-detail child is replaced by its highest level.
    auto* lod = make<standin::LodObject>(kRoot, b);
    StandIn* high = make(kRoot);
    lod->mHighest = high;
    out.clear();
    getChilds(b, out, nullptr, nullptr);
    EXPECT_EQ(out, (std::vector<IObject*>{b, high}));
    // The switch is shared by all level-of-detail objects, so a walk that wants the highest level
    // must leave it off.
    EXPECT_FALSE(LodObjectSwitches::m_forceHighestLod);
}

// The look-up takes the object's own geometry first, then a level-of-detail first child, then one
// deeper down. The owner is reported only in the first of these cases.
TEST_F(Utilities, GeometryLookUpsReachIntoLevelsOfDetail) {
    Geometry own(1), high(1);
    StandIn* plain = make();
    plain->mGeometryComp = &own;
    IObject* owner = nullptr;
    EXPECT_EQ(getGeometry(plain, &owner), &own);
    EXPECT_EQ(owner, plain);
    EXPECT_EQ(getCollisionMesh(plain, nullptr), static_cast<geom::ICollisionMesh*>(&own));
    EXPECT_EQ(getPortalMesh(plain, nullptr), nullptr);

    // First child a level-of-detail object: its highest level's geometry; the owner is not set.
    standin::Template lodTemplate("lod", CID_LodObjectTemplate);
    // The class id of the selector decides whether a deeper level-of-detail object counts; the
    // second selector, of class 1, is there to be refused.
    standin::Selector distance(CID_DistCompareLodSelector), other(1);
    StandIn* vehicle = make();
    auto* lod = make<standin::LodObject>(kRoot, vehicle, &lodTemplate);
    // This level has no parent and is reached through mHighest alone, so finding its geometry
    // proves that the look-up went through the level-of-detail object.
    StandIn* level = make();
    level->mGeometryComp = &high;
    lod->mHighest = level;
    lod->mSelector = &distance;
    // Clears the owner left by the look-up on plain, so that the null checked below belongs to
    // this call.
    owner = nullptr;
    EXPECT_EQ(getGeometry(vehicle, &owner), &high);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(getCollisionMesh(vehicle, nullptr), static_cast<geom::ICollisionMesh*>(&high));

    // A distance LOD deeper down is found; a player-control object ends the search.
    StandIn* bundle = make();
    // A plain child between bundle and the level-of-detail object, so the shortcut through the
    // first child does not apply and the search has to go down a level.
    StandIn* part = make(kRoot, bundle);
    auto* deep = make<standin::LodObject>(kRoot, part, &lodTemplate);
    deep->mHighest = level;
    deep->mSelector = &distance;
    EXPECT_EQ(getGeometry(bundle, nullptr), &high);
    // The tree stays as it was and only the selector's class differs, so the null comes from the
    // selector.
    deep->mSelector = &other;
    EXPECT_EQ(getGeometry(bundle, nullptr), nullptr);
    standin::Template pcoTemplate("tank", 50370);
    part->mTemplate = &pcoTemplate;
    // The accepted selector is put back. The search can now fail only because part has become an
    // object of class 50370.
    deep->mSelector = &distance;
    EXPECT_EQ(getGeometry(bundle, nullptr), nullptr);
    // The object the search starts from is checked as well: part itself has the class that ends
    // the search.
    EXPECT_EQ(internalFindChildOfLodSelectorCID(part, CID_LodObjectTemplate, CID_DistCompareLodSelector, 50370),
              nullptr);

    // Along a chain of siblings the search stops at a player-control object: a matching LOD object
    // after it, the third sibling, belongs to that position's level and is not found.
    StandIn* chain = make();
    StandIn* first = make(kRoot, chain);
    make(kRoot, chain, &pcoTemplate);
    auto* later = make<standin::LodObject>(kRoot, chain, &lodTemplate);
    later->mHighest = level;
    later->mSelector = &distance;
    EXPECT_EQ(internalFindChildOfLodSelectorCID(first, CID_LodObjectTemplate, CID_DistCompareLodSelector, 50370),
              nullptr);
    // Started at the matching object itself, the same search finds it. The null before it is thus
    // due to the sibling in between.
    EXPECT_EQ(internalFindChildOfLodSelectorCID(later, CID_LodObjectTemplate, CID_DistCompareLodSelector, 50370),
              later);

    // The children stay linked and only the flag is cleared. With part's template removed as well,
    // the search would reach deep again as it did at first, so the null shows that the flag alone
    // decides whether children are looked at.
    bundle->mFlags &= ~OFHasChildren;
    part->mTemplate = nullptr;
    EXPECT_EQ(getGeometry(bundle, nullptr), nullptr);  // no children to look into
}

TEST_F(Utilities, SetGeometryAndActiveTemplate) {
    StandIn* o = make();
    EXPECT_FALSE(setGeometry(o, "crate_m1"));  // no geometry template manager
    GeometryTemplateManager geometries;
    geom::geometryTemplateManager = &geometries;
    EXPECT_FALSE(setGeometry(o, "missing"));
    ASSERT_TRUE(setGeometry(o, "crate_m1"));
    ASSERT_NE(o->mGeometryComp, nullptr);
    EXPECT_EQ(o->mGeometryComp->getRadius(), 2.0f);
    EXPECT_EQ(static_cast<Geometry*>(o->mGeometryComp)->refCount(), 1);  // the object's reference only
    o->setComponent(geom::IID_IGeometry, nullptr);

    // Without an active template the answer is null for any interface id. With one, it is what
    // that template gives for the id: its implementation for 38014, null for 1.
    EXPECT_EQ(getActiveTemplate(38014), nullptr);
    int implementation = 0;
    standin::Template active("active");
    active.mImplementation = &implementation;
    templates.active = &active;
    EXPECT_EQ(getActiveTemplate(38014), &implementation);
    EXPECT_EQ(getActiveTemplate(1), nullptr);
}

TEST_F(Utilities, EntryPointsAreChosenByDistanceWithinTheLimit) {
    // Places an entry point with input id 3 on the x axis. The position is set before the grid is
    // refreshed, so that the object is entered where it stands.
    auto placeEntry = [&](float x) {
        auto* e = make<EntryPoint>();
        e->setPosition(x, 1, 0);
        e->mInputId = 3;
        e->updateFlags(OFIsInGrid, 0);
        manager->refreshGridObject(e);
        return e;
    };
    EntryPoint* near = placeEntry(10);
    EntryPoint* nearer = placeEntry(5);
    EntryPoint* far = placeEntry(400);
    manager->updateObjectsInGrid();
    Player player;
    // From x = 0 the candidates at 5 and 10 are both near enough and the one at 5 wins. The limit
    // of 1000 is not a plain distance: from x = 800 the nearest is 400 away and is still refused.
    EXPECT_EQ(findEntryPoint(&player, Pos3(0, 1, 0), 1000), static_cast<IEntryPointObject*>(nearer));
    EXPECT_EQ(findEntryPoint(&player, Pos3(400, 1, 0), 1000), static_cast<IEntryPointObject*>(far));
    EXPECT_EQ(findEntryPoint(&player, Pos3(800, 1, 0), 1000), nullptr);  // all 400 or more away

    // Taking an entry point moves the player into its root object and there.
    StandIn* tank = make();
    // As a child, near now has tank as its root, and it is the root that the player is given as
    // vehicle.
    tank->addChild(near);
    tank->mFlags |= OFIsInGrid;
    // The player sits in no vehicle yet, so near is taken: tank goes to setVehicle together with
    // near's input id 3, and tank's x reads 10, where near was placed.
    togglePlayerEntryPoint(&player, near, 50);
    EXPECT_EQ(player.vehicle, tank);
    EXPECT_EQ(player.inputId, 3);
    EXPECT_EQ(tank->mTransform[12], 10.0f);

    // Toggling the current one goes to the nearest other.
    templates.entryOfVehicle = near;
    togglePlayerEntryPoint(&player, near, 50);
    EXPECT_EQ(player.vehicle, nearer);
}

}  // namespace
