// The object helpers over a tree of probe objects: which children each of the three walks
// reaches, the vehicle that updates its occupying soldier, the immobile node that stops the
// physics step, the mounted weapon that cannot be switched off, the debug dumps, and the filter
// of an explosion's line of sight.
#include <gtest/gtest.h>

#include "Engine/Core/StringUtils.h"
#include "ProbeWorld.h"
#include "QVMaterialSystem/Module/ExplosionPredicator.h"
#include "REZudizUruruz/ObjectHelpers.h"

using namespace probe_world;
using V = std::vector<std::string>;

namespace {

// root (plain) with a plain child, a vehicle child (player-control object) and a soldier child.
struct Tree {
    // The members are initialised in the order they are declared, and the children are added as
    // plain, vehicle, soldier. The expected logs depend on that child order. Tree has no
    // destructor and never deletes the probes it points to.
    explicit Tree(ProbeWorld& w)
        : root(w.make("root")), plain(w.make("plain")), vehicle(w.make("vehicle", kVehicle, true)),
          soldier(w.make("soldier", kSoldier)) {
        for (Probe* child : {plain, vehicle, soldier}) root->addChild(child);
    }
    Probe* root;
    Probe* plain;
    Probe* vehicle;
    Probe* soldier;
};

}  // namespace

// All four probes get a node, a response and a networkable, so each helper leaves a trace on every
// object it reaches. A vehicle that stays unchanged was therefore passed over, not merely lacking
// the part.
TEST(ObjectHelpers, TheSwitchWalkPassesOverPlayerControlChildrenUnlessAllIsSet) {
    ProbeWorld w;
    Tree t(w);
    for (Probe* p : {t.root, t.plain, t.vehicle, t.soldier}) {
        w.node(p);
        w.response(p);
        w.networkable(p);
    }
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "all" : "not all");
        vosk::qv::disablePhysics(t.root, all);
        for (Probe* p : {t.root, t.plain, t.soldier}) {
            EXPECT_TRUE(vosk::qv::isPhysicsDisabled(p)) << p->name();
            EXPECT_TRUE(p->getPhysicsNode()->getHasSeparatePhysicsUpdate()) << p->name();
        }
        // The vehicle is the one object whose result depends on the argument, so the expected
        // value is the argument itself.
        EXPECT_EQ(vosk::qv::isPhysicsDisabled(t.vehicle), all);
        EXPECT_EQ(t.vehicle->getPhysicsNode()->getHasSeparatePhysicsUpdate(), all);

        vosk::qv::enableGhosting(t.root, all);
        EXPECT_TRUE(t.soldier->getNetworkable()->getGhosted());
        EXPECT_EQ(t.vehicle->getNetworkable()->getGhosted(), all);

        vosk::qv::resetPhysics(t.root, all);
        // A parent comes before its children, and the node before the response. With all set the
        // vehicle's pair falls between plain and soldier, giving 8 entries instead of 6.
        V expected{"root node reset", "root response reset", "plain node reset", "plain response reset"};
        if (all) expected.insert(expected.end(), {"vehicle node reset", "vehicle response reset"});
        expected.insert(expected.end(), {"soldier node reset", "soldier response reset"});
        EXPECT_EQ(w.takeLog(), expected);

        // The undo passes true in both rounds. With false it would pass over the vehicle, which
        // the second round has switched off, and the checks below would fail for it.
        vosk::qv::reenablePhysics(t.root, true);
        vosk::qv::disableGhosting(t.root, true);
        for (Probe* p : {t.root, t.plain, t.vehicle, t.soldier}) {
            EXPECT_FALSE(vosk::qv::isPhysicsDisabled(p)) << p->name();
            EXPECT_FALSE(p->getPhysicsNode()->getHasSeparatePhysicsUpdate()) << p->name();
            EXPECT_FALSE(p->getNetworkable()->getGhosted()) << p->name();
        }
    }
    // Without a node the frequency type still changes.
    Probe* bare = w.make("bare");
    vosk::qv::disablePhysics(bare, false);
    EXPECT_TRUE(vosk::qv::isPhysicsDisabled(bare));
}

TEST(ObjectHelpers, AnOccupiedVehicleUpdatesItsSoldierAndTheStepWalkSkipsDisabledChildren) {
    ProbeWorld w;
    Probe* vehicle = w.make("vehicle", kVehicle, true);
    Probe* soldier = w.make("soldier", kSoldier);
    Probe* wheel = w.make("wheel");
    Probe* broken = w.make("broken");
    Probe* turret = w.make("turret", kVehicle, true);
    for (Probe* child : {soldier, wheel, broken, turret}) vehicle->addChild(child);
    // The soldier is now both a child and the occupant, so there are two ways for an update to
    // reach him.
    vehicle->mOccupingObject = soldier;
    // The first argument of updateFlags names the flags to set, the second those to clear.
    broken->updateFlags(OFIsDisabled, 0);

    // With false, the walk passes over the soldier and the turret as children, so the single
    // soldier entry comes from the vehicle updating its occupant. The disabled child is missing
    // here and stays missing with true.
    vosk::qv::performHandleUpdate(0.1f, vehicle, 7, false);
    EXPECT_EQ(w.takeLog(), (V{"vehicle update 7", "soldier update 7", "wheel update 7"}));
    vosk::qv::performHandleUpdate(0.1f, vehicle, 2, true);
    // The soldier appears twice: once through the vehicle he occupies and once as a child, which
    // true lets the walk reach.
    EXPECT_EQ(w.takeLog(),
              (V{"vehicle update 2", "soldier update 2", "soldier update 2", "wheel update 2", "turret update 2"}));

    // Out of the update list: the children are still walked.
    vehicle->updateFlags(0, OFHasUpdate);
    // The soldier is still the occupant, but a vehicle that does not update itself does not pass
    // the update on to him either.
    vosk::qv::performHandleUpdate(0.1f, vehicle, 1, false);
    EXPECT_EQ(w.takeLog(), (V{"wheel update 1"}));
    // An occupant that is no soldier is not updated through the vehicle.
    vehicle->updateFlags(OFHasUpdate, 0);
    // The wheel is a child too, so one entry for it is the child walk's; forwarding through the
    // vehicle would add a second.
    vehicle->mOccupingObject = wheel;
    vosk::qv::performHandleUpdate(0.1f, vehicle, 1, false);
    EXPECT_EQ(w.takeLog(), (V{"vehicle update 1", "wheel update 1"}));
}

TEST(ObjectHelpers, PhysicsStepsChildrenFirstAndStopsAtAnImmobileNode) {
    ProbeWorld w;
    Probe* root = w.make("root");
    Probe* wing = w.make("wing");
    Probe* flap = w.make("flap");
    Probe* seat = w.make("seat", kSoldier);
    Probe* broken = w.make("broken");
    root->addChild(wing);
    root->addChild(seat);
    root->addChild(broken);
    wing->addChild(flap);
    for (Probe* p : {root, wing, flap, seat, broken}) w.node(p);
    broken->updateFlags(OFIsDisabled, 0);

    // The order is the reverse of the update walk: flap, the deepest, steps before wing, and root
    // comes last. The soldier child needs true, while the disabled one is left out in both calls.
    vosk::qv::performMobilePhysicsUpdate(0.1f, root, false);
    EXPECT_EQ(w.takeLog(), (V{"flap physics", "wing physics", "root physics"}));
    vosk::qv::performMobilePhysicsUpdate(0.1f, root, true);
    EXPECT_EQ(w.takeLog(), (V{"flap physics", "wing physics", "seat physics", "root physics"}));

    // An immobile node steps nothing below it, mobile or not.
    Probe* base = w.make("base");
    Probe* arm = w.make("arm");
    base->addChild(arm);
    // False makes this node immobile. The arm below has a mobile node that would log a step if
    // reached, and the call passes true, so only the base can be what stops the walk.
    w.node(base, false);
    w.node(arm);
    vosk::qv::performMobilePhysicsUpdate(0.1f, base, true);
    Probe* bare = w.make("bare");  // no node at all: passed over the same way
    bare->addChild(w.make("below"));
    vosk::qv::performMobilePhysicsUpdate(0.1f, bare, true);
    EXPECT_TRUE(w.takeLog().empty());
}

TEST(ObjectHelpers, CollisionRunsForCollidingObjectsWithAResponseThenTheChildren) {
    ProbeWorld w;
    Probe* root = w.make("root");
    Probe* hull = w.make("hull");
    Probe* ghost = w.make("ghost");
    Probe* bare = w.make("bare");
    for (Probe* child : {hull, ghost, bare}) root->addChild(child);
    for (Probe* p : {root, hull, ghost}) w.response(p);
    // Each odd child lacks one of the two conditions: ghost has a response but no collision flag,
    // bare has the flag but no response. Root and hull have both.
    for (Probe* p : {root, hull, bare}) p->updateFlags(OFHasCollision, 0);
    vosk::qv::performMobileCollisionUpdate(0.1f, root, false);
    EXPECT_EQ(w.takeLog(), (V{"root collision", "hull collision"}));
}

TEST(ObjectHelpers, OnlyRootsAndPlayerControlObjectsAreSwitchedOnAndOff) {
    ProbeWorld w;
    Probe* tank = w.make("tank", kVehicle, true);
    Probe* gun = w.make("gun");                      // a weapon mounted on the vehicle
    Probe* hatch = w.make("hatch", kVehicle, true);  // a seat: a player-control object
    tank->addChild(gun);
    tank->addChild(hatch);
    for (Probe* p : {tank, gun, hatch}) vosk::qv::disableObject(p, true);
    EXPECT_TRUE(tank->getFlags() & OFIsDisabled);
    EXPECT_FALSE(gun->getFlags() & OFIsDisabled);
    EXPECT_TRUE(hatch->getFlags() & OFIsDisabled);
    // The flag is set by hand because disableObject left the gun alone. Only with it set can the
    // enableObject call below show that it leaves the gun alone too.
    gun->updateFlags(OFIsDisabled, 0);
    for (Probe* p : {tank, gun, hatch}) vosk::qv::enableObject(p, false);
    EXPECT_FALSE(tank->getFlags() & OFIsDisabled);
    EXPECT_TRUE(gun->getFlags() & OFIsDisabled);  // left as it was
    EXPECT_FALSE(hatch->getFlags() & OFIsDisabled);
}

TEST(ObjectHelpers, DebugDumpsOfAHierarchy) {
    ProbeWorld w;
    Probe* root = w.make("root");
    Probe* child = w.make("child");
    Probe* seat = w.make("seat", kVehicle, true);
    root->addChild(child);
    root->addChild(seat);
    // Only the child gets a node and a response; the flag dump at the end of the test reports
    // both.
    w.node(child)->separate = true;
    w.response(child);
    root->setAbsolutePosition(Pos3(1, 2, 3));
    // Empties the channel, so that the text read next comes from the dump alone.
    w.world.takeChannel();

    vosk::qv::dumpObjectHierarchy(root);
    const std::string hierarchy = w.world.takeChannel();
    auto id = [](const IObject* o) { return formatString("0x%X", o->getId()); };
    // An object without a parent prints 0x0 for it and names itself as its root parent.
    EXPECT_NE(hierarchy.find("\nFORMAT_DEBUG: Object class38014 " + id(root) + ", Parent 0x0 RootParent " + id(root)),
              std::string::npos)
        << hierarchy;
    EXPECT_NE(hierarchy.find("\nFORMAT_DEBUG: Object class38014 " + id(child) + ", Parent " + id(root) +
                             " RootParent " + id(root)),
              std::string::npos)
        << hierarchy;
    // The matrix is printed row by row, and the position set above, 1, 2, 3, fills the fourth row.
    EXPECT_NE(hierarchy.find("\nSTREAM_DEBUG:  Transformation [1.000000/0.000000/0.000000/0.000000]"
                             "[0.000000/1.000000/0.000000/0.000000][0.000000/0.000000/1.000000/0.000000]"
                             "[1.000000/2.000000/3.000000/1.000000]"),
              std::string::npos)
        << hierarchy;
    EXPECT_EQ(hierarchy.find("class50370"), std::string::npos) << "the print walk passes over the seat";

    std::string bits;
    // The shift binds tighter than the mask, so this tests bit b. Flags of binary 101 would give
    // "0, 2, ", lowest bit first; reading them from the object keeps the test independent of which
    // flags a probe starts with.
    for (int b = 0; b < 32; ++b)
        if (child->getFlags() >> b & 1u) bits += std::to_string(b) + ", ";
    vosk::qv::dumpFlags(child);
    const std::string flags = w.world.takeChannel();
    // Only the text before " r: " is compared exactly; the lines after it are searched for
    // separately.
    EXPECT_EQ(flags.substr(0, flags.find(" r: ")), "\nSTREAM_DEBUG:  flag " + bits + " Object class38014");
    EXPECT_NE(flags.find("\nFORMAT_DEBUG: Object -> parent " + id(root) +
                         "\nSTREAM_DEBUG: node hasseparatephys 1"
                         "\nSTREAM_DEBUG: resp exists"),
              std::string::npos)
        << flags;
    vosk::qv::printSpringStates(root);  // no spring networkable: nothing happens
}

TEST(ObjectHelpers, TheExplosionFilterLetsOnlyForeignCollidingObjectsShield) {
    ProbeWorld w;
    Probe* tank = w.make("tank", kVehicle, true);
    Probe* turret = w.make("turret");
    tank->addChild(turret);
    Probe* soldier = w.make("soldier", kSoldier);
    Probe* wall = w.make("wall");
    Probe* bush = w.make("bush");
    // Everything but the bush collides, so a false result for tank, turret or soldier cannot come
    // from a missing flag.
    for (Probe* p : {tank, turret, soldier, wall}) p->updateFlags(OFHasCollision, 0);

    vosk::qv::ExplosionPredicator filter(tank, OFHasCollision);
    struct Case {
        Probe* object;
        bool shields;
    };
    // The tank is the object given to the filter and the turret hangs below it, so neither
    // shields. The soldier is no part of the tank and still does not shield, which leaves the
    // wall.
    for (const Case& c :
         {Case{tank, false}, Case{turret, false}, Case{soldier, false}, Case{wall, true}, Case{bush, false}})
        EXPECT_EQ(filter.predicate(c.object), c.shields) << c.object->name();
    EXPECT_EQ(filter.getFlags(), uint32_t(OFHasCollision));
    // Culling is a separate question from the predicate: it answers true even for the bush, which
    // the predicate has just turned down.
    EXPECT_TRUE(filter.performCulling(bush));
}
