// Physics steps on values from scripts and meshes: the input is read as floats, 20 per body (box
// extents, mass, drag, water depth, gravity factor, inertia factors, speed, spin, a force at a
// point and a scale of the placement), for up to four bodies, rigid or point masses by the first
// byte; then ten steps run (the input's floats reach any size at once, so more steps would only
// repeat the same paths). Whatever the values, every object keeps a finite placement.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

#include "Engine/WorldPhysics/PhysicsWorld.h"

using namespace physics_world;

namespace {

constexpr size_t kFloatsPerBody = 20;
constexpr size_t kMaxBodies = 4;
constexpr int kSteps = 10;

class Floats {
public:
    Floats(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    float next() {
        float v = 0.0f;
        if (mAt + sizeof v <= mSize) std::memcpy(&v, mData + mAt, sizeof v);
        mAt += sizeof v;
        return v;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 1;
};

bool finitePlacement(IObject* object) {
    for (float e : object->getAbsoluteTransformation().m)
        if (!std::isfinite(e)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // One world for the whole run: making the object pools for every input would dominate.
    static World* world = new World();
    static const standin::Template* t = world->objectTemplate("fuzz");
    std::ostringstream channel;
    setChannelStream(&channel);
    {
        const uint8_t kinds = data[0];
        Floats in(data, size);
        std::vector<ICompositeObject*> bodies;
        const size_t count = std::min(kMaxBodies, (size - 1) / (kFloatsPerBody * sizeof(float)) + 1);
        for (size_t i = 0; i < count; ++i) {
            const Vec3 box(in.next(), in.next(), in.next());
            const bool point = (kinds >> i) & 1;
            ICompositeObject* body = world->body(t, box, Pos3(0, 0, 0), point ? NodeKind::Point : NodeKind::Rigid);
            IPhysicsNode* node = body->getPhysicsNode();
            node->setMass(in.next());
            node->setDrag(in.next());
            node->setUnderWater(in.next());
            node->setGravityModifier(in.next());
            node->setInertiaModifier(Vec3(in.next(), in.next(), in.next()));
            node->setPositionalSpeed(Vec3(in.next(), in.next(), in.next()));
            node->setRotationalSpeed(Vec3(in.next(), in.next(), in.next()));
            const Vec3 force(in.next(), in.next(), in.next());
            node->addAccelerationAtRelativePosition(Vec3(1, 0, 0), force);
            node->addFrictionAtAbsolutePosition(Pos3(0, 1, 0), force);
            // A placement scaled by the input, as a mesh or script might leave it. The rigid node
            // refuses one that is not finite; the point node passes it on unchecked, as its
            // callers give it only finite ones.
            const float scale = in.next();
            Mat4 m = Mat4::getIdentity();
            m.m[0] = m.m[5] = m.m[10] = scale;
            if (!point || std::isfinite(scale)) node->setAbsoluteTransformation(m);
            bodies.push_back(body);
        }
        for (int step = 0; step < kSteps; ++step) world->nodes.update(1.0f / 30.0f, 0, nullptr);
        for (ICompositeObject* body : bodies) {
            if (!finitePlacement(body)) __builtin_trap();
            body->immediateDestroy();
        }
        // No game loop empties the grid refresh queue here: without this it grows by every input's
        // placements, and each later destroy walks it all. The ids start again with it, so an input
        // behaves as when run alone.
        world->objects->deleteAllRegisteredObjects();
    }
    setChannelStream(nullptr);
    return 0;
}
