// The physics scenario driver: steps a fixed set of bodies (boxes of many sizes with drag, spin,
// water, sleep and a vehicle-like tree, point masses, a boat on a floating hull and a body pushed
// by an always-on water engine under the water surface; with collision response a pile of boxes
// falling onto the ground and each other, a car on four springs and projectiles shot through the
// pile) for a few hundred steps and prints every position and orientation as hex floats, and at
// the end what the projectiles hit. Two runs must print the same bytes.
//
//   physics_scenario [steps]
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "Engine/WorldObjTemplVehicle/Engine.h"
#include "Engine/WorldObjTemplVehicle/FloatingBundle.h"
#include "Engine/WorldPhysics/SpringCar.h"
#include "Engine/WorldObject/IPlayerControlObject.h"

using namespace collision_world;

namespace {

// A small linear congruential sequence: the scenario's own numbers, the same on every run.
class Sequence {
public:
    float next(float low, float high) {
        mState = mState * 1664525u + 1013904223u;
        return low + (high - low) * float(mState >> 8) / float(1u << 24);
    }

private:
    uint32_t mState = 12345u;
};

void print(std::FILE* out, int step, int index, IObject* object) {
    const Mat4& m = object->getAbsoluteTransformation();
    std::fprintf(out, "%d %d", step, index);
    for (int i : {12, 13, 14, 0, 1, 2, 4, 5, 6, 8, 9, 10}) std::fprintf(out, " %a", double(m.m[i]));
    std::fprintf(out, "\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int stepCount = argc > 1 ? std::atoi(argv[1]) : 300;
    // The nodes' messages (clipped accelerations of bodies entering water) go to the error stream.
    setChannelStream(&std::cerr);
    // The vehicle-part templates outlive the world's objects.
    struct PartTemplates {
        FloatingBundleTemplate* hull = new FloatingBundleTemplate();
        EngineTemplate* engine = new EngineTemplate();
        SpringTemplate* springs = new SpringTemplate();
        ~PartTemplates() {
            hull->release();
            engine->release();
            springs->release();
        }
    } templates;
    CollisionWorld world;
    Sequence random;
    std::vector<IObject*> bodies;

    // Boxes in the air with drag, some spinning, some in water.
    for (int i = 0; i < 36; ++i) {
        const Vec3 size(random.next(0.2f, 2.0f), random.next(0.2f, 1.5f), random.next(0.2f, 2.5f));
        ICompositeObject* box = world.body(world.objectTemplate("box"), size,
                                           Pos3(random.next(-100, 100), random.next(10, 200), random.next(-100, 100)));
        PhysicsNode* node = World::rigid(box);
        node->setDrag(random.next(0.0f, 0.2f));
        node->setMass(random.next(10.0f, 60.0f));
        node->setInertiaModifier(Vec3(random.next(0.5f, 2), random.next(0.5f, 2), random.next(0.5f, 2)));
        node->setPositionalSpeed(Vec3(random.next(-20, 20), random.next(-5, 20), random.next(-20, 20)));
        node->setRotationalSpeed(Vec3(random.next(-3, 3), random.next(-3, 3), random.next(-3, 3)));
        if (i % 6 == 0) {
            node->setUnderWater(random.next(0.0f, 1.0f));
            node->setDrag(0.01f);
        }
        bodies.push_back(box);
    }
    // Bodies at rest without gravity: they fall asleep, and some are woken later.
    for (int i = 0; i < 6; ++i) {
        ICompositeObject* box = world.body(world.objectTemplate("sleeper"), Vec3(1, 1, 1), Pos3(float(i), 0, 0));
        World::rigid(box)->setGravityModifier(0.0f);
        bodies.push_back(box);
    }
    // A body with two fixed parts that take forces at their points.
    ICompositeObject* hull = world.body(world.objectTemplate("hull"), Vec3(2, 1, 4), Pos3(0, 50, 0));
    World::rigid(hull)->setMass(10.0f);
    ICompositeObject* left = world.child(hull, world.objectTemplate("part"), Vec3(-1, 0, 1));
    ICompositeObject* right = world.child(hull, world.objectTemplate("part"), Vec3(1, 0, -1));
    bodies.push_back(hull);
    // Point masses with drag.
    for (int i = 0; i < 6; ++i) {
        ICompositeObject* ball = world.body(world.objectTemplate("ball"), Vec3(0.5f, 0.5f, 0.5f),
                                            Pos3(random.next(-10, 10), 30, 0), NodeKind::Point);
        IPhysicsNode* node = ball->getPhysicsNode();
        node->setDrag(random.next(0.0f, 1.0f));
        node->setPositionalSpeed(Vec3(random.next(-5, 5), random.next(0, 10), 0));
        bodies.push_back(ball);
    }

    // Water at 0 over flat ground at 10 (no body without a response meets the ground): a boat whose
    // hull floats it, and a body below the surface pushed forward by a torpedo engine.
    world.ground.base = 10.0f;
    world.ground.water = 0.0f;
    FloatingBundleTemplate* hullTemplate = templates.hull;
    hullTemplate->setHullHeight(0.8f);
    hullTemplate->setFloatMaxLift(14.0f);
    hullTemplate->setFloatMinLift(14.0f);
    EngineTemplate* engineTemplate = templates.engine;
    engineTemplate->setEngineType(ETTorpedo);
    ICompositeObject* boat = world.body(world.objectTemplate("boat"), Vec3(2.4f, 1, 5), Pos3(30, 1.5f, 30));
    World::rigid(boat)->setMass(400.0f);
    World::rigid(boat)->setDrag(0.2f);
    ICompositeObject* torpedo = world.body(world.objectTemplate("torpedo"), Vec3(0.5f, 0.5f, 3), Pos3(-30, -6, 30));
    World::rigid(torpedo)->setGravityModifier(0.0f);
    std::vector<IPhysicsNode*> parts;
    auto part = [&](ICompositeObject* parent, const IObjectTemplate* t, const Vec3& offset, IPhysicsNode* node) {
        auto* object = static_cast<ICompositeObject*>(CompositeObject::create(IID_ICompositeObject, nullptr));
        object->mTemplate = t;
        object->init();
        node->setCompositeObject(object);
        object->setComponent(IID_IPhysicsNode, node);
        node->release();
        world.nodes.addPhysicsNode(node);
        parent->addChild(object);
        object->setRelativePosition(offset);
        return node;
    };
    auto* hullNode = static_cast<PhysicsFloatingBundle*>(
        part(boat, hullTemplate, Vec3(0, -0.4f, 0), new PhysicsFloatingBundle(hullTemplate, nullptr)));
    hullNode->setFloatMaxLift(14.0f);
    hullNode->setFloatMinLift(14.0f);
    auto* engineNode = new PhysicsEngine(nullptr);
    engineNode->init(engineTemplate);
    part(torpedo, engineTemplate, Vec3(0, 0, -1.5f), engineNode);
    bodies.push_back(boat);
    bodies.push_back(torpedo);

    // The pile: boxes dropped in two columns onto the ground at 10 and onto each other.
    for (int i = 0; i < 10; ++i) {
        const Vec3 size(random.next(0.6f, 1.4f), random.next(0.5f, 1.0f), random.next(0.6f, 1.4f));
        Body* box = world.make(world.objectTemplate("crate"), size,
                               Pos3(60.0f + float(i % 2) * 0.8f + random.next(-0.2f, 0.2f), 11.0f + float(i) * 1.3f,
                                    60.0f + random.next(-0.2f, 0.2f)));
        World::rigid(box)->setMass(random.next(20.0f, 40.0f));
        World::rigid(box)->setRotationalSpeed(Vec3(random.next(-1, 1), random.next(-1, 1), random.next(-1, 1)));
        CollisionWorld::rigidResponse(box)->setPermanentGrip(1);
        bodies.push_back(box);
    }
    // The car: dropped onto its four springs.
    templates.springs->setStrength(8.0f);
    SpringCar car(world, templates.springs, Pos3(80, 12, 80), fourWheels());
    bodies.push_back(car.body);
    // Projectiles shot across the pile and down into the ground and water.
    std::vector<ShotBody*> shots;
    for (int i = 0; i < 4; ++i) {
        ShotBody* p = world.make<ShotBody>(world.objectTemplate("shot", CID_ProjectileTemplate), Vec3(0, 0, 0),
                                           Pos3(40, 12.0f + float(i), 60.0f + random.next(-0.5f, 0.5f)), Kind::Point);
        p->getPhysicsNode()->setPositionalSpeed(Vec3(random.next(30, 60), random.next(-5, 5), 0));
        p->getPhysicsNode()->setMass(0.1f);
        shots.push_back(p);
        bodies.push_back(p);
    }

    for (int step = 1; step <= stepCount; ++step) {
        // The torpedo runs at a steady part of its revolutions.
        engineNode->partOfMaxRPM = 0.6f;
        // What collision response and vehicle parts would give during a step.
        World::rigid(left)->addAccelerationAtAbsolutePosition(left->getAbsolutePosition(), Vec3(0, 12, 1));
        World::rigid(right)->addAccelerationAtRelativePosition(Vec3(0, 0, 1), Vec3(0, 16, 0));
        World::rigid(hull)->addFrictionAtAbsolutePosition(hull->getAbsolutePosition(), Vec3(-0.5f, 0, 0));
        if (step % 100 == 0)
            bodies[36 + step / 100 % 6]->getPhysicsNode()->addSpeedAtAbsolutePosition(Pos3(0, 1, 0), Vec3(1, 0, 0));
        world.step();
        if (step % 10 == 0 || step == stepCount)
            for (size_t i = 0; i < bodies.size(); ++i) print(stdout, step, int(i), bodies[i]);
    }
    for (size_t i = 36; i < 42; ++i) std::printf("sleep %zu %d\n", i, bodies[i]->getPhysicsNode()->getSleepiness());
    for (ShotBody* p : shots) {
        std::printf("shot %zu", p->reports.size());
        for (const Report& r : p->reports)
            std::printf(" %d %a %a %a", r.otherMaterial, double(r.relativePosition.x), double(r.relativePosition.y),
                        double(r.relativePosition.z));
        std::printf("\n");
    }
    std::printf("pairs %d vertices %d\n", statCheckObjects, statCheckVectors);
    setChannelStream(nullptr);
    return 0;
}
