// The spawn-point registry and the update-frequency table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "Engine/Io/AssertCapture.h"
#include "Engine/WorldObject/FrequencyManager.h"
#include "Engine/WorldObject/ISpawnPoint.h"
#include "Engine/WorldObject/SpawnPointManager.h"
#include "WorldStandIns.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace planning_test {

class SpawnPoint : public standin::Object, public ISpawnPoint {
public:
    SpawnPoint(uint32_t id, float x, bool occupied = false) : mSpawnId(id), mOccupied(occupied) {
        setPosition(x, 0, 0);
    }
    int32_t addRef() override { return Object::addRef(); }
    int32_t release() override { return Object::release(); }
    vosk::zarn::IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_ISpawnPoint) return static_cast<ISpawnPoint*>(const_cast<SpawnPoint*>(this));
        return mIsObject ? Object::queryInterface(iid) : nullptr;
    }
    uint32_t getSpawnId() const override { return mSpawnId; }
    bool spawn(IObject*, float) override { return false; }
    bool isOccupied(float radius) override {
        lastRadius = radius;
        return mOccupied;
    }
    uint32_t mSpawnId;
    bool mOccupied;
    bool mIsObject = true;
    float lastRadius = 0;
};

}  // namespace planning_test

using planning_test::SpawnPoint;

TEST(SpawnPoints, RegistryLookups) {
    auto* manager = static_cast<SpawnPointManager*>(
        static_cast<ISpawnPointManager*>(SpawnPointManager::create(IID_ISpawnPointManager, nullptr)));
    ASSERT_NE(manager, nullptr);
    SpawnPoint first(5, 10), second(5, 20), other(7, -4), stranger(9, 0);
    stranger.mIsObject = false;
    EXPECT_FALSE(manager->add(nullptr));
    EXPECT_FALSE(manager->add(&stranger));
    EXPECT_TRUE(manager->add(&first));
    EXPECT_TRUE(manager->add(&second));  // same id: replaces the first
    EXPECT_TRUE(manager->add(&other));
    EXPECT_EQ(manager->getById(5), &second);
    EXPECT_EQ(manager->remove(&first), nullptr);  // not the one stored: nothing changes
    EXPECT_EQ(manager->getById(5), &second);
    EXPECT_EQ(manager->remove(static_cast<const ISpawnPoint*>(nullptr)), nullptr);
    EXPECT_EQ(manager->getById(8), nullptr);

    // Nearest free point: ties go to the lower id; occupied points never count.
    EXPECT_EQ(manager->getNearest(Vec3(0, 0, 0), 2.5f), &other);
    EXPECT_FLOAT_EQ(second.lastRadius, 2.5f);
    SpawnPoint mirror(6, 4);  // as far from the origin as `other`, lower id
    manager->add(&mirror);
    EXPECT_EQ(manager->getNearest(Vec3(0, 0, 0), 1), &mirror);
    EXPECT_EQ(manager->getNearest(static_cast<const IObject*>(nullptr), 1), nullptr);
    EXPECT_EQ(manager->getNearest(static_cast<const IObject*>(&second), 1), &second);
    for (SpawnPoint* p : {&second, &other, &mirror}) p->mOccupied = true;
    EXPECT_EQ(manager->getNearest(Vec3(0, 0, 0), 1), nullptr);
    EXPECT_EQ(manager->getRandom(1), nullptr);

    // One free point is always the random one; several are all drawn in time.
    other.mOccupied = false;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(manager->getRandom(1), &other);
    second.mOccupied = false;
    std::set<ISpawnPoint*> drawnPoints;
    for (int i = 0; i < 64; ++i) drawnPoints.insert(manager->getRandom(1));
    EXPECT_EQ(drawnPoints, (std::set<ISpawnPoint*>{&second, &other}));

    EXPECT_EQ(manager->remove(7u), &other);
    EXPECT_EQ(manager->remove(7u), nullptr);
    EXPECT_EQ(manager->remove(&second), &second);
    manager->removeAll();
    EXPECT_EQ(manager->size(), 0u);
    EXPECT_EQ(manager->release(), 0);
}

namespace planning_test {

std::vector<int> periods(const std::vector<std::vector<float>>& table) {
    // How often each position of a frame's list (level 9 first) comes round: the frames that hold
    // at least k + 1 values.
    std::vector<int> counts(10, 0);
    for (const auto& frame : table)
        for (size_t k = 0; k < frame.size() && k < 10; ++k) ++counts[k];
    std::vector<int> out;
    for (int c : counts) out.push_back(c ? static_cast<int>(table.size()) / c : 0);
    return out;
}

}  // namespace planning_test

TEST(UpdateFrequencies, TableOfTheCycle) {
    FrequencyManager frequencies;
    std::vector<std::vector<float>> table;
    frequencies.getUpdateList(1.0f / 30, table);
    ASSERT_EQ(table.size(), 512u);
    ASSERT_EQ(table[511].size(), 1u);
    EXPECT_FLOAT_EQ(table[511][0], 1.0f / 15360);
    EXPECT_EQ(table[510].size(), 2u);
    ASSERT_EQ(table[0].size(), 10u);
    EXPECT_NEAR(table[0][9], 1.0f / 30, 1e-6);
    EXPECT_FLOAT_EQ(table[0][0], 1.0f / 15360);
    EXPECT_EQ(planning_test::periods(table), (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512}));

    table.clear();
    frequencies.getUpdateList(0.02f, table);
    EXPECT_EQ(table.size(), 256u);
    table.clear();
    frequencies.getUpdateList(0.1f, table);
    ASSERT_EQ(table.size(), 2048u);
    EXPECT_EQ(planning_test::periods(table), (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128, 256, 2048}));

    // A second run appends behind the first in every frame.
    frequencies.getUpdateList(0.1f, table);
    EXPECT_EQ(table[2047].size(), 2u);
    EXPECT_EQ(table[0].size(), 20u);

    // A rate of exactly a third of the level's frequency is not doubled.
    for (auto [base, frames] : {std::pair{3.0f, 256u}, {3.01f, 512u}}) {
        std::vector<std::vector<float>> t;
        frequencies.setBaseFrequency(base);
        frequencies.getUpdateList(0.5f, t);
        EXPECT_EQ(t.size(), frames) << base;
    }
}

TEST(UpdateFrequencies, CycleTimesThatCannotBePlannedAreRefused) {
    FrequencyManager frequencies;
    std::vector<std::vector<float>> table{{7.0f}};
    for (float cycle : {-1.0f, 0.0f, NAN, INFINITY, 200.0f, 1e30f}) {
        korrin_test::AssertCapture capture;
        frequencies.getUpdateList(cycle, table);
        EXPECT_EQ(table, (std::vector<std::vector<float>>{{7.0f}})) << cycle;
        EXPECT_NE(capture.output().find("\nSTREAM_WARNING: FrequencyManager: refused cycle time"), std::string::npos)
            << cycle;
    }
    // An endless doubling from the base frequency's side is caught the same way.
    frequencies.setBaseFrequency(INFINITY);
    frequencies.getUpdateList(1.0f / 30, table);
    EXPECT_EQ(table.size(), 1u);
}
