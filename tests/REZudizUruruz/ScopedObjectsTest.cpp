// The scoped objects' table works out a client's priorities four objects at a time: every object,
// in whichever place of its block and however many objects the table holds, gets the very bits of
// the priority formula worked out for it alone in scalar floats (the formula is written out here
// in the order of its operations), including the edges of the formula: exactly at the radius, just
// beyond it, at the camera, a position that is not a number, the player's own object and another
// player's, the projectiles' bonus and the edge of the view cone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "REZudizUruruz/ScopedObjects.h"

namespace {

using vosk::qv::ScopedObject;
using vosk::qv::ScopedObjects;
using vosk::qv::ScopingView;

// The formula, one object in scalar floats.
float reference(const ScopedObject& o, const ScopingView& v) {
    if (o.controlled && o.controllingPlayer == v.playerId) return 0.0f;
    const float ox = o.x - v.eye[0], oy = o.y - v.eye[1], oz = o.z - v.eye[2];
    const float distanceSquared = ox * ox + oy * oy + oz * oz;
    if (!(distanceSquared <= v.radiusSquared)) return 0.0f;
    float distance = std::sqrt(distanceSquared);
    if (distance < ScopedObjects::kDistanceEpsilon) distance = ScopedObjects::kNearestDistance;
    const float facing = ox / distance * v.forward[0] + oy / distance * v.forward[1] + oz / distance * v.forward[2];
    const float inView = facing >= v.threshold ? 1.0f : 0.0f;
    const float nearness = 1.0f - distance / v.radius;
    return (inView + nearness + o.speed + o.bonus) * o.basePriority;
}

uint32_t bitsOf(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

ScopingView viewAt(float x, float y, float z, float radius) {
    ScopingView v;
    v.eye[0] = x;
    v.eye[1] = y;
    v.eye[2] = z;
    // A forward axis that is not a unit axis, so that the products round.
    const float length = std::sqrt(0.3f * 0.3f + 0.1f * 0.1f + 0.9f * 0.9f);
    v.forward[0] = 0.3f / length;
    v.forward[1] = 0.1f / length;
    v.forward[2] = 0.9f / length;
    v.threshold = 1.0471976f * 0.5f / 0.75f;
    v.radius = radius;
    v.radiusSquared = radius * radius;
    v.playerId = 7;
    return v;
}

ScopedObject at(float x, float y, float z) {
    ScopedObject o;
    o.x = x;
    o.y = y;
    o.z = z;
    o.basePriority = 1.0f;
    return o;
}

TEST(ScopedObjects, EveryPlaceOfTheTableGivesTheBitsOfTheFormulaForItsObjectAlone) {
    const ScopingView v = viewAt(10.5f, 2.25f, -3.0f, 120.0f);
    std::vector<ScopedObject> edges;
    edges.push_back(at(10.5f, 2.25f, 117.0f));                                 // exactly at the radius
    edges.push_back(at(10.5f, 2.25f, 117.01f));                                // just beyond it
    edges.push_back(at(10.5f, 2.25f, -3.0f));                                  // at the camera
    edges.push_back(at(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));  // not a number
    edges.push_back(at(10.5f, 2.25f, std::nextafter(-3.0f, 0.0f)));            // a float's step away
    ScopedObject own = at(20.0f, 2.0f, 10.0f), others = own;
    own.controlled = others.controlled = true;
    own.controllingPlayer = 7;
    others.controllingPlayer = 8;
    edges.push_back(own);
    edges.push_back(others);
    ScopedObject shot = at(30.0f, 0.0f, 40.0f);
    shot.bonus = 0.3f;
    shot.speed = 1.0f;
    shot.basePriority = 2.5f;
    edges.push_back(shot);
    ScopedObject uncontrolledSameId = at(20.0f, 2.0f, 10.0f);
    uncontrolledSameId.controllingPlayer = 7;  // the id alone does not make it the player's own
    edges.push_back(uncontrolledSameId);

    std::mt19937 random(318);
    std::uniform_real_distribution<float> place(-150.0f, 150.0f), unit(0.0f, 1.0f);
    std::vector<ScopedObject> objects = edges;
    for (int i = 0; i < 400; ++i) {
        ScopedObject o = at(place(random), place(random) * 0.2f, place(random));
        o.speed = std::min(unit(random) * 1.3f, 1.0f);
        o.bonus = unit(random) < 0.2f ? 0.3f : 0.0f;
        o.basePriority = 0.5f + unit(random) * 2.0f;
        o.controlled = unit(random) < 0.3f;
        o.controllingPlayer = o.controlled ? 6 + static_cast<int>(unit(random) * 3.0f) : 0;
        objects.push_back(o);
    }

    ScopedObjects table;
    // Every count up to a few blocks, then the whole lot: the last block's unused places get
    // nothing and the objects before them are unchanged by them.
    for (size_t count : {size_t(1), size_t(2), size_t(3), size_t(4), size_t(5), size_t(9), objects.size()}) {
        table.clear();
        for (size_t i = 0; i < count; ++i) table.add(objects[i]);
        ASSERT_EQ(table.size(), count);
        const float* priorities = table.priorities(v);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(bitsOf(priorities[i]), bitsOf(reference(objects[i], v))) << "object " << i << " of " << count;
            EXPECT_EQ(bitsOf(ScopedObjects::priorityOf(objects[i], v)), bitsOf(priorities[i])) << "object " << i;
            EXPECT_EQ(table.descriptor(i), objects[i].descriptor);
        }
    }
    // The edges as the formula has them.
    const float* p = table.priorities(v);
    EXPECT_GT(p[0], 0.0f);
    for (int i : {1, 3, 5}) EXPECT_EQ(bitsOf(p[i]), bitsOf(0.0f)) << i;
    for (int i : {2, 6, 8}) EXPECT_GT(p[i], 0.0f) << i;
    // A threshold no dot product reaches: nothing is in view, the same table.
    ScopingView blind = v;
    blind.threshold = 2.0f;
    const float* q = table.priorities(blind);
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(bitsOf(q[i]), bitsOf(reference(objects[i], blind))) << i;
}

// A filling with the last filling's descriptors in their order keeps the table's version; another
// order, one more or one fewer makes a new one.
TEST(ScopedObjects, TheVersionChangesWithTheDescriptorsFilledIn) {
    NetworkableDescriptor a, b, c;
    ScopedObjects table;
    const auto fill = [&](std::vector<NetworkableDescriptor*> descriptors) {
        table.clear();
        for (NetworkableDescriptor* d : descriptors) {
            ScopedObject o = at(1.0f, 2.0f, 3.0f);
            o.descriptor = d;
            table.add(o);
        }
        table.finish();
        return table.version();
    };
    const uint64_t first = fill({&a, &b, &c});
    EXPECT_EQ(fill({&a, &b, &c}), first);
    const uint64_t reordered = fill({&a, &c, &b});
    EXPECT_NE(reordered, first);
    const uint64_t fewer = fill({&a, &c});
    EXPECT_NE(fewer, reordered);
    const uint64_t more = fill({&a, &c, &b});
    EXPECT_NE(more, fewer);
    EXPECT_EQ(fill({&a, &c, &b}), more);
    EXPECT_NE(fill({}), more);
}

}  // namespace
