// Map positions: the grid's class-wide extents and masks, validity by the masks, the range test
// with its assertion, distances, world positions and the printed form.
#include <gtest/gtest.h>

#include <sstream>

#include "AIPathFinding/MapPos.h"
#include "Engine/Io/AssertCapture.h"

namespace {

using vosk::qv::ai::MapPos;

// What the grid answers before anything sets it, taken while the program starts, before any test
// sets the grid.
struct UnsetGrid {
    int sizeX = MapPos::mSizeX, maskX = MapPos::mMaskX, maskZ = MapPos::mMaskZ;
    float scaleX = MapPos::mScaleX;
    bool origin = MapPos(0, 77, 0).isValid();
    bool column1 = MapPos(1, 0, 0).isValid();
    bool row1 = MapPos(0, 0, 1).isValid();
    bool negative = MapPos(-1, 0, 0).isValid();
};
const UnsetGrid gUnsetGrid;

// Each case sets its own grid; the process's grid is put back afterwards.
class MapPosGrid : public ::testing::Test {
protected:
    void SetUp() override {
        MapPos::setSizeInBits(7, 32, 6);
        MapPos::setScale(2.0f, 0.5f, 4.0f);
    }
    void TearDown() override {
        MapPos::setSizeInBits(mBits[0], mBits[1], mBits[2]);
        MapPos::setScale(mScale[0], mScale[1], mScale[2]);
    }
    int mBits[3] = {MapPos::mSizeXInBits, MapPos::mSizeYInBits, MapPos::mSizeZInBits};
    float mScale[3] = {MapPos::mScaleX, MapPos::mScaleY, MapPos::mScaleZ};
};

TEST(MapPosUnset, OnlyTheOriginColumnIsValidBeforeTheGridIsSet) {
    EXPECT_EQ(gUnsetGrid.sizeX, 0);
    EXPECT_EQ(gUnsetGrid.maskX, 0);
    EXPECT_EQ(gUnsetGrid.maskZ, 0);
    EXPECT_EQ(gUnsetGrid.scaleX, 0.0f);
    EXPECT_TRUE(gUnsetGrid.origin);
    EXPECT_FALSE(gUnsetGrid.column1);
    EXPECT_FALSE(gUnsetGrid.row1);
    EXPECT_FALSE(gUnsetGrid.negative);
}

TEST_F(MapPosGrid, ExtentsMasksAndValidity) {
    EXPECT_EQ(MapPos::getSizeX(), 128);
    EXPECT_EQ(MapPos::getSizeZ(), 64);
    EXPECT_EQ(MapPos::mMaskX, 127);
    EXPECT_EQ(MapPos::mSizeY, 1);  // 32 level bits do not shift by 32
    EXPECT_EQ(MapPos::mMaskY, 0);
    EXPECT_EQ(MapPos::mInvScaleZ, 0.25f);
    EXPECT_EQ(MapPos::getInvScaleY(), 2.0f);
    struct Case {
        int x, y, z;
        bool valid;
    };
    for (const Case c :
         {Case{0, 0, 0, true}, Case{127, -5, 63, true}, Case{0, 1 << 30, 0, true}, Case{-1, 0, 0, false},
          Case{128, 0, 0, false}, Case{0, 0, 64, false}, Case{0, 0, -1, false}, Case{INT32_MIN, 0, 0, false}}) {
        EXPECT_EQ(MapPos(c.x, c.y, c.z).isValid(), c.valid) << MapPos(c.x, c.y, c.z);
    }
    MapPos last(127, 0, 10);
    last.add(1, 0, 0);
    EXPECT_EQ(last.getX(), 128);  // neither wrapped nor clamped
    EXPECT_FALSE(last.isValid());
    last.sub(2, -3, 10);
    EXPECT_TRUE(last.isEqualTo(MapPos(126, 3, 0)));
    MapPos far(INT32_MAX, 0, 0);
    far.add(1, 0, 0);  // wraps instead of overflowing, and stays off the grid
    EXPECT_FALSE(far.isValid());
}

TEST_F(MapPosGrid, InsideDistancesWorldPositionAndText) {
    korrin_test::AssertCapture capture;
    struct Case {
        int value, min, max;
        bool inside;
    };
    for (const Case c : {Case{-9, 5, 5, true}, Case{1000, 5, 5, true}, Case{5, 0, 5, false}, Case{0, 0, 5, true},
                         Case{4, 0, 5, true}, Case{-1, 0, 5, false}}) {
        EXPECT_EQ(MapPos::isInside(c.value, c.min, c.max), c.inside) << c.value << " " << c.min << " " << c.max;
    }
    EXPECT_TRUE(capture.get().empty());
    EXPECT_FALSE(MapPos::isInside(3, 5, 2));
    ASSERT_EQ(capture.get().size(), 1u);
    EXPECT_EQ(capture.get()[0].expression, "min <= max");
    EXPECT_EQ(capture.get()[0].path, "Fendral/AIPathFinding/MapPos");
    EXPECT_TRUE(MapPos(3, 9, 3).isInsideXZ(MapPos(0, 0, 0), MapPos(4, 0, 4)));  // the level is not tested
    EXPECT_FALSE(MapPos(3, 0, 4).isInsideXZ(MapPos(0, 0, 0), MapPos(4, 0, 4)));

    EXPECT_EQ(MapPos(3, 0, 1).distanceX(MapPos(10, 5, 2)), 7);
    EXPECT_EQ(MapPos(10, 0, 1).distanceX(MapPos(3, 5, 2)), 7);
    EXPECT_EQ(MapPos(0, 0, -4).distanceZ(MapPos(0, 0, 6)), 10);
    EXPECT_EQ(MapPos(INT32_MIN, 0, 0).distanceX(MapPos(INT32_MAX, 0, 0)), INT32_MAX);

    vosk::zarn::Vec3 world(9, 9, 9);
    EXPECT_EQ(&MapPos(3, 4, 5).get(world), &world);
    EXPECT_EQ(world.x, 6.0f);
    EXPECT_EQ(world.y, 2.0f);
    EXPECT_EQ(world.z, 20.0f);

    std::ostringstream text;
    text << MapPos(12, 0, 40) << ' ' << MapPos(-3, 7, 0);
    EXPECT_EQ(text.str(), "12/0/40 -3/7/0");
}

}  // namespace
