// The scoped objects' table works out a client's priorities eight or four objects at a time: every
// object, in whichever place of its block and however many objects the table holds, gets the very bits of
// the priority formula worked out for it alone in scalar floats (the formula is written out here
// in the order of its operations), including the edges of the formula: exactly at the radius, just
// beyond it, at the camera, a position that is not a number, the player's own object and another
// player's, the projectiles' bonus and the edge of the view cone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <random>
#include <set>
#include <vector>

#include "Engine/IoNetwork/NetworkManager.h"
#include "REZudizUruruz/GhostManager.h"
#include "REZudizUruruz/ScopedObjects.h"

namespace {

using vosk::qv::GhostManager;
using vosk::qv::GhostObject;
using vosk::qv::ScopedObject;
using vosk::qv::ScopedObjects;
using vosk::qv::ScopedSource;
using vosk::qv::ScopingView;
using vosk::zarn::io::NetworkableDescriptor;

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

bool isOffered(const ScopedObjects& table, size_t slot) { return (table.offered()[slot / 64] >> (slot % 64) & 1) != 0; }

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

    // Either width of the lanes, where the processor has the wider.
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(ScopedObjects::useWideLanes(wide) ? "eight lanes" : "four lanes");
        ScopedObjects table;
        // Every count up to a few blocks, then the whole lot: the last block's unused places get
        // nothing and the objects before them are unchanged by them.
        for (size_t count : {size_t(1), size_t(2), size_t(3), size_t(4), size_t(5), size_t(8), size_t(9), size_t(17),
                             objects.size()}) {
            table.clear();
            for (size_t i = 0; i < count; ++i) table.add(objects[i]);
            ASSERT_EQ(table.size(), count);
            table.finish();
            ASSERT_EQ(table.size(), count);
            const float* priorities = table.priorities(v);
            for (size_t i = 0; i < count; ++i) {
                const uint32_t slot = table.order()[i];
                EXPECT_EQ(bitsOf(priorities[slot]), bitsOf(reference(objects[i], v)))
                    << "object " << i << " of " << count;
                EXPECT_EQ(bitsOf(ScopedObjects::priorityOf(objects[i], v)), bitsOf(priorities[slot])) << "object " << i;
                EXPECT_EQ(isOffered(table, slot), priorities[slot] > 0.0f) << "object " << i;
            }
            // The places past the last slot get nothing.
            ASSERT_EQ(table.slots(), count);
            for (size_t place = count; place % ScopedObjects::kLanes != 0; ++place)
                EXPECT_EQ(bitsOf(priorities[place]), bitsOf(0.0f)) << "place " << place;
        }
        // The edges as the formula has them.
        const float* p = table.priorities(v);
        const auto at = [&](size_t i) { return p[table.order()[i]]; };
        EXPECT_GT(at(0), 0.0f);
        for (int i : {1, 3, 5}) EXPECT_EQ(bitsOf(at(i)), bitsOf(0.0f)) << i;
        for (int i : {2, 6, 8}) EXPECT_GT(at(i), 0.0f) << i;
        // A threshold no dot product reaches: nothing is in view, the same table.
        ScopingView blind = v;
        blind.threshold = 2.0f;
        const float* q = table.priorities(blind);
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(bitsOf(q[table.order()[i]]), bitsOf(reference(objects[i], blind))) << i;
    }
    ScopedObjects::useWideLanes(true);
}

// Each object keeps its slot while it is filled in again under its descriptor and id, in whatever
// order; a new object takes a slot at the end, and the last object takes the slot of one left out;
// an id given to another descriptor, or a descriptor under another id, is a new object. Every slot
// that took another object is in the log, and only those; two objects under one id are told.
TEST(ScopedObjects, ObjectsKeepTheirSlotsAndTheLogNamesTheSlotsThatChanged) {
    NetworkableDescriptor a, b, c, d;
    a.mId = 10;
    b.mId = 11;
    c.mId = 12;
    d.mId = 13;
    ScopedObjects table;
    size_t seen = table.logEnd();
    // Fills the table and answers the slots logged since the last filling, in a set.
    const auto fill = [&](std::vector<NetworkableDescriptor*> descriptors) {
        table.clear();
        for (NetworkableDescriptor* descriptor : descriptors) {
            ScopedObject o = at(1.0f, 2.0f, 3.0f);
            o.descriptor = descriptor;
            table.add(o);
        }
        table.finish();
        std::set<uint32_t> logged;
        for (size_t position = seen; position < table.logEnd(); ++position) logged.insert(table.loggedSlot(position));
        seen = table.logEnd();
        return logged;
    };
    const auto slotOf = [&](const NetworkableDescriptor* descriptor) {
        for (size_t i = 0; i < table.size(); ++i)
            if (table.descriptor(table.order()[i]) == descriptor) return table.order()[i];
        ADD_FAILURE() << "not in the table";
        return ~0u;
    };
    EXPECT_EQ(fill({&a, &b, &c}), (std::set<uint32_t>{0, 1, 2}));
    EXPECT_EQ(fill({&c, &a, &b}), std::set<uint32_t>());
    EXPECT_EQ(slotOf(&c), 2u);
    EXPECT_EQ(table.place(2), 0u);
    EXPECT_EQ(table.order()[1], 0u);
    // b leaves: the last object, c, takes its slot; a new object takes a new one at the end.
    EXPECT_EQ(fill({&a, &c}), std::set<uint32_t>{1});
    EXPECT_EQ(table.slots(), 2u);
    EXPECT_EQ(slotOf(&c), 1u);
    EXPECT_EQ(table.order()[1], 1u);
    EXPECT_EQ(table.place(1), 1u);
    EXPECT_EQ(fill({&a, &c, &d}), std::set<uint32_t>{2});
    EXPECT_EQ(slotOf(&d), 2u);
    EXPECT_EQ(table.id(2), 13);
    // c's id goes to b: b is a new object, which takes c's slot as c leaves.
    b.mId = 12;
    c.mId = 14;
    EXPECT_EQ(fill({&a, &b, &d}), (std::set<uint32_t>{1, 3}));
    EXPECT_EQ(table.slots(), 3u);
    EXPECT_EQ(slotOf(&b), 1u);
    EXPECT_EQ(table.id(1), 12);
    EXPECT_EQ(fill({&a, &b, &d}), std::set<uint32_t>());
    EXPECT_TRUE(table.idsUnique());
    // Two objects under one id take two slots, and the table tells.
    c.mId = 12;
    fill({&a, &b, &c, &d});
    EXPECT_FALSE(table.idsUnique());
    EXPECT_NE(slotOf(&b), slotOf(&c));
    fill({&a, &b, &d});
    EXPECT_TRUE(table.idsUnique());
    // Another table is told from this one.
    const ScopedObjects other;
    EXPECT_NE(other.identity(), table.identity());
}

// While a descriptor lives, its slot keeps what was taken of it (its source) from filling to
// filling; a descriptor made at the address of one destroyed, under the same id, is a new object:
// it keeps no slot, so nothing taken of the old one is taken for it, and its slot is logged.
TEST(ScopedObjects, ADescriptorMadeWhereAnotherWasKeepsNothingOfIt) {
    alignas(NetworkableDescriptor) unsigned char storage[sizeof(NetworkableDescriptor)];
    auto* first = new (storage) NetworkableDescriptor();
    first->mId = 40;
    ScopedSource source;
    source.bonus = 0.3f;
    source.fixed = true;
    ScopedObject o = at(1.0f, 2.0f, 3.0f);
    o.descriptor = first;
    ScopedObjects table;
    table.clear();
    table.add(table.keptSlot(*first), o, source);
    table.finish();
    for (int filling = 0; filling < 2; ++filling) {
        const size_t seen = table.logEnd();
        table.clear();
        const uint32_t kept = table.keptSlot(*first);
        ASSERT_EQ(kept, 0u);
        EXPECT_TRUE(table.source(kept).fixed);
        EXPECT_EQ(table.source(kept).bonus, 0.3f);
        table.addKept(kept, o);
        EXPECT_EQ(table.keptSlot(*first), ScopedObjects::kNoSlot) << "a slot takes one object a filling";
        table.finish();
        EXPECT_EQ(table.logEnd(), seen);
    }
    first->~NetworkableDescriptor();
    auto* second = new (storage) NetworkableDescriptor();
    second->mId = 40;
    o.descriptor = second;
    const size_t seen = table.logEnd();
    table.clear();
    EXPECT_EQ(table.keptSlot(*second), ScopedObjects::kNoSlot);
    table.add(o);
    table.finish();
    ASSERT_EQ(table.slots(), 1u);
    EXPECT_EQ(table.descriptor(0), second);
    EXPECT_FALSE(table.source(0).fixed);
    ASSERT_GT(table.logEnd(), seen);
    EXPECT_EQ(table.loggedSlot(table.logEnd() - 1), 0u);
    second->~NetworkableDescriptor();
}

// The log keeps its last entries: a reader whose position fell before its start must find every
// slot anew; the positions of the entries kept do not change.
TEST(ScopedObjects, TheLogKeepsItsLastEntries) {
    std::vector<NetworkableDescriptor> descriptors(2);
    ScopedObjects table;
    for (size_t round = 0; round < 3 * ScopedObjects::kLogKept; ++round) {
        NetworkableDescriptor& descriptor = descriptors[round % 2];
        descriptor.mId = static_cast<uint16_t>(round % 1000);
        table.clear();
        ScopedObject o = at(1.0f, 2.0f, 3.0f);
        o.descriptor = &descriptor;
        table.add(o);
        table.finish();
    }
    EXPECT_GT(table.logStart(), 0u);
    EXPECT_GE(table.logEnd() - table.logStart(), ScopedObjects::kLogKept);
    // Each round logs the new object's slot, then the last one's hole.
    EXPECT_EQ(table.logEnd(), 2 * 3 * ScopedObjects::kLogKept - 1);
    EXPECT_EQ(table.loggedSlot(table.logEnd() - 1), 0u);
    EXPECT_EQ(table.loggedSlot(table.logEnd() - 2), 1u);
}

// A ghost stream offered a table's objects (offerScopedObjects) ends every pass as one offered the
// same objects one after the other in the order they were added (ghostObject at each priority
// above 0): the same ghosts under the same ghost ids, standing for the same objects, with the same
// actions and priorities and the same ghosts left to the reset; over passes where objects come into
// reach and leave it, leave the table and come back, ids go to other descriptors (also while the
// table holds the old one), objects are offered outside the pass, removals are deleted, the table's
// log runs past what the stream last read, and another table is offered.
TEST(ScopedOffers, AStreamOfferedTheTableEndsEachPassAsOneOfferedEachObjectInTurn) {
    GhostManager::initMemoryPools();
    constexpr size_t kObjects = 48;
    constexpr uint16_t kFirstId = 200;
    std::vector<NetworkableDescriptor> descriptors(kObjects);
    NetworkableDescriptor newcomer;
    std::vector<ScopedObject> objects(kObjects);
    std::vector<bool> relevant(kObjects, true);
    for (size_t i = 0; i < kObjects; ++i) {
        descriptors[i].mId = static_cast<uint16_t>(kFirstId + i);
        objects[i] = at(0.0f, 0.0f, 0.0f);
        objects[i].descriptor = &descriptors[i];
    }
    std::mt19937 random(3181);
    std::uniform_real_distribution<float> place(-80.0f, 80.0f), unit(0.0f, 1.0f);
    ScopedObjects tables[2];
    GhostManager offered(GhostManager::ServerSide), inTurn(GhostManager::ServerSide);
    const auto fill = [&](ScopedObjects& table) {
        table.clear();
        for (size_t i = 0; i < kObjects; ++i)
            if (relevant[i]) table.add(objects[i]);
        table.finish();
    };
    const auto churn = [&] {
        for (size_t i = 0; i < kObjects; ++i) {
            objects[i].x = place(random);
            objects[i].z = place(random);
            if (unit(random) < 0.15f) relevant[i] = !relevant[i];
        }
        // An id goes to another descriptor, whose own id goes to the first.
        if (unit(random) < 0.3f) {
            const size_t a = random() % kObjects, b = random() % kObjects;
            std::swap(descriptors[a].mId, descriptors[b].mId);
        }
    };
    for (int pass = 0; pass < 600; ++pass) {
        churn();
        // A long stretch in which the table is filled while the stream is offered nothing.
        if (pass == 300)
            for (size_t i = 0; i < 2 * ScopedObjects::kLogKept; ++i) {
                churn();
                fill(tables[0]);
            }
        ScopedObjects& table = tables[pass % 50 < 45 ? 0 : 1];
        fill(table);
        ASSERT_GT(table.size(), 0u);
        const ScopingView view = viewAt(place(random) * 0.5f, 0.0f, place(random) * 0.5f, 60.0f);
        const auto both = [&](NetworkableDescriptor* descriptor, float priority, bool keepHigher) {
            offered.ghostObject(descriptor, priority, keepHigher);
            inTurn.ghostObject(descriptor, priority, keepHigher);
        };
        // Offered outside the pass: an object of the table, and a newcomer under the id of one
        // (the old object's ghost now stands for it until the pass offers the old one again).
        const size_t pick = table.order()[random() % table.size()];
        if (unit(random) < 0.3f) both(table.descriptor(pick), 0.5f, false);
        newcomer.mId = unit(random) < 0.2f ? table.id(pick) : uint16_t(9000);
        if (newcomer.mId == table.id(pick)) both(&newcomer, 0.25f, false);
        offered.resetGhostStates();
        offered.offerScopedObjects(table, view);
        inTurn.resetGhostStates();
        for (size_t i = 0; i < table.size(); ++i) {
            const uint32_t slot = table.order()[i];
            const ScopedObject* object = nullptr;
            for (const ScopedObject& each : objects)
                if (each.descriptor == table.descriptor(slot)) object = &each;
            ASSERT_NE(object, nullptr);
            const float priority = ScopedObjects::priorityOf(*object, view);
            if (priority > 0.0f) inTurn.ghostObject(object->descriptor, priority, false);
        }
        // The vehicles forced after the pass.
        both(table.descriptor(table.order()[random() % table.size()]), 0.03f, true);
        ASSERT_EQ(offered.getGhostCount(), inTurn.getGhostCount()) << "pass " << pass;
        for (uint16_t id = kFirstId; id < kFirstId + kObjects; ++id) {
            const GhostObject* a = offered.findGhost(id);
            const GhostObject* b = inTurn.findGhost(id);
            ASSERT_EQ(a == nullptr, b == nullptr) << "pass " << pass << " id " << id;
            if (a == nullptr) continue;
            EXPECT_EQ(a->ghostId, b->ghostId) << "pass " << pass << " id " << id;
            EXPECT_EQ(a->descriptor, b->descriptor) << "pass " << pass << " id " << id;
            EXPECT_EQ(a->action, b->action) << "pass " << pass << " id " << id;
            EXPECT_EQ(bitsOf(a->priority), bitsOf(b->priority)) << "pass " << pass << " id " << id;
        }
        // The send pass, and now and then the deletion of the removals.
        offered.update(static_cast<uint32_t>(pass));
        inTurn.update(static_cast<uint32_t>(pass));
        if (pass % 4 == 3) {
            offered.removeOldGhosts(pass % 8 == 7);
            inTurn.removeOldGhosts(pass % 8 == 7);
        }
    }
}

}  // namespace
