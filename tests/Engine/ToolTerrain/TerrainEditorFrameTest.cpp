// The terrain editor's frames on a small ROAM terrain with a stand-in mouse: painting, levelling,
// the road modes, snapping, the mode key and the edit modes, the speeds; and the camera's and the
// brush's movement by the player input.
#include <cmath>
#include <cstring>

#include "TerrainEditorSupport.h"

namespace terrain_editor_test {

namespace {

using E = TerrainEditor;

// Frames run here on ground or keys prepared by these helpers. The keys and the held Escape are
// written straight into the input structures, so no device has to produce them.
class TerrainEditorFrame : public EditorFixture {
protected:
    // 64 samples over 64 units make one unit a cell, so a sample index is also a world coordinate.
    // A failed ASSERT_NE returns only from this helper; the calling test runs on.
    void rollingTerrain() { ASSERT_NE(buildRoamMap(korrin_test::rollingHeights(64, 7), 64.0f), nullptr) << channels(); }
    // Both the value and the bit in the mapped set are filled in. The 1 is widened before the
    // shift so that an action numbered 31 or higher keeps its bit.
    static io::GameInput escapeHeld() {
        io::GameInput in;
        in.mValues[io::GIEscape] = 1.0f;
        in.mMappedSet = uint64_t(1) << io::GIEscape;
        return in;
    }
    // Replaces whatever keys were waiting. Only the characters are copied, without the closing
    // zero, and the tail equals the count: "11111" gives head 0 and tail 5. The length is not
    // checked against the buffer.
    static void typeKeys(const char* keys) {
        std::memcpy(io::InputHandler::mConsoleBuffer, keys, std::strlen(keys));
        io::InputHandler::mHead = 0;
        io::InputHandler::mTail = io::InputHandler::mNumConsoleKeys = int(std::strlen(keys));
    }
};

// The brush has its corner, not its centre, at (8, 8), so sample (9, 9) is covered and (7, 7) must
// stay at 1000.
TEST_F(TerrainEditorFrame, PaintAddsAndSubtractsTheBrushWeightOver256) {
    flatTerrain(64.0f);
    writeBrush("w512", 8, 512);
    editAt("w512", 8, 8);
    // Button 1 adds 512 x 1 / 256, button 2 takes it off; both do both.
    const struct {
        bool b1, b2;
        int change;
    } cases[] = {{true, false, 2}, {true, true, 0}, {false, true, -2}, {false, false, 0}};
    for (const auto& c : cases) {
        // The frames build on each other (1000, 1002, 1002, 1000, 1000), so the change is measured
        // from the sample just before each one.
        const int before = sample(9, 9);
        frame(c.b1, c.b2);
        EXPECT_EQ(sample(9, 9) - before, c.change) << c.b1 << c.b2;
        EXPECT_EQ(sample(7, 7), 1000);
    }
    EXPECT_EQ(E::mTerrainEditorStateString, "Edit");
}

// The samples 8 to 15 have their middle at 11.5, but the level is read at 8 + 3 = 11.
TEST_F(TerrainEditorFrame, LevelTakesItsHeightThreeCellsFromTheCornerOfASideOf8) {
    rollingTerrain();
    writeBrush("w512", 8, 512);
    editAt("w512", 8, 8);
    E::mMode = E::Level;
    frame(false, true);
    EXPECT_EQ(E::mLevel, geom::terrainBase->getHeight(11, 11));
    // Shows that the ground differs between the two places; on flat ground the check above would
    // pass for either.
    EXPECT_NE(E::mLevel, geom::terrainBase->getHeight(11.5f, 11.5f));
}

// Button 2 records a point and button 1 levels along the recorded ones. A point keeps the brush
// corner as its x (8) but the height at the middle of the side of 4, 8 + 1.5 = 9.5, which is also
// where the marker stands.
TEST_F(TerrainEditorFrame, RoadPointsAreLevelledToTheirOwnHeightsInTheirOrder) {
    rollingTerrain();
    writeBrush("full", 4, 65535);
    editAt("full", 8, 8);
    E::mMode = E::Road;
    const float first = geom::terrainBase->getHeight(9.5f, 9.5f);
    frame(false, true);
    moveBrush(10, 10);
    const float second = geom::terrainBase->getHeight(11.5f, 11.5f);
    frame(false, true);
    ASSERT_EQ(E::mRoadPoints.size(), 2u);
    EXPECT_EQ(E::mRoadPoints[0].x, 8.0f);
    EXPECT_EQ(E::mRoadPoints[0].y, first);
    EXPECT_EQ(E::mLevel, second);
    ASSERT_EQ(E::mRoadMarkers.size(), 2u);
    EXPECT_EQ(E::mRoadMarkers[1]->getAbsolutePosition().x, 11.5f);
    EXPECT_EQ(E::mRoadMarkers[1]->getAbsolutePosition().y, second);
    frame(true, false);
    // The overlap of the two squares takes the second point's height.
    EXPECT_NEAR(geom::terrainBase->getHeight(8, 8), first, 0.01f);
    // The squares cover 8 to 11 and 10 to 13, so (11, 11) lies in both and shows the order, while
    // (8, 8) and (13, 13) each lie in one.
    EXPECT_NEAR(geom::terrainBase->getHeight(11, 11), second, 0.01f);
    EXPECT_NEAR(geom::terrainBase->getHeight(13, 13), second, 0.01f);
    // Escape empties the list before the new point comes.
    Marker* old = static_cast<Marker*>(E::mRoadMarkers[0]);
    // The brush has not moved since the second point, so the one point left has x 10. The old
    // marker is fetched beforehand because the list no longer holds it afterwards.
    frame(false, true, {}, escapeHeld());
    ASSERT_EQ(E::mRoadPoints.size(), 1u);
    EXPECT_EQ(E::mRoadPoints[0].x, 10.0f);
    EXPECT_TRUE(old->destroyed);
    EXPECT_EQ(E::mRoadMarkers.size(), 1u);
}

// 10.9 becomes cell 10 and -0.5 becomes cell 0; rounding down would give -1, off the map. The
// marker keeps the uncut position.
TEST_F(TerrainEditorFrame, Road2MarksTheCellUnderTheBrushCornerCutTowardZero) {
    flatTerrain(64.0f);
    writeBrush("full", 4, 65535);
    editAt("full", 10.9f, -0.5f);
    E::mMode = E::Road2;
    frame(false, true);
    ASSERT_NE(E::mCellMap, nullptr);
    EXPECT_EQ(E::mCellMap->getPixel(10, 0), 1u);
    EXPECT_EQ(E::mCellMap->getPixel(11, 0), 0u);
    EXPECT_EQ(E::mCellMap->getPixel(10, 1), 0u);
    ASSERT_EQ(E::mRoad2Markers.size(), 1u);
    EXPECT_EQ(E::mRoad2Markers[0]->getAbsolutePosition().x, 10.9f);
    EXPECT_EQ(E::mRoad2Markers[0]->getAbsolutePosition().z, -0.5f);
    // Off the map no cell is set; the marker still comes.
    moveBrush(-3.0f, 70.0f);
    frame(false, true);
    EXPECT_EQ(E::mRoad2Markers.size(), 2u);
    ASSERT_TRUE(E::saveRoadMap());
    const std::string image = korrin_test::readText(mDir / "roadMap8Bit.raw");
    ASSERT_EQ(image.size(), 64u * 64u);
    // Exactly one road byte proves that the second, off-map press set nothing. Cell (10, 0) is
    // byte 0 x 64 + 10.
    EXPECT_EQ(size_t(std::count(image.begin(), image.end(), '\xff')), 1u);
    EXPECT_EQ(image[10], '\xff');
}

TEST_F(TerrainEditorFrame, SnappingActsOnTheCellCentreAndPutsTheBrushBack) {
    flatTerrain(256.0f);  // 4 units a cell
    writeBrush("full", 4, 65535);
    for (bool snap : {false, true}) {
        editAt("full", 5, 5);
        E::mSnapToGrid = snap;
        frame(false, false);
        EXPECT_EQ(E::mTerrainXZScale, 4.0f);
        // The first marker stands half a cell before the brush: 5 - 2 = 3. Snapped, 5 falls in the
        // cell from 4 to 8 with its centre at 6, and 6 - 2 = 4.
        EXPECT_EQ(E::mMarkerObjects[0]->getAbsolutePosition().x, snap ? 4.0f : 3.0f);
        // The snapped position serves the frame only. If it stayed in the transformation, small
        // movements would be lost to the next snap.
        EXPECT_EQ(E::mActiveTransformation[12], 5.0f);
    }
}

TEST_F(TerrainEditorFrame, TheModeKeyWalksTheModesAndEditModeTakesTheScriptValues) {
    E::enable();
    // Each updateState takes one key, so five keys lead from Paint through the other modes and
    // back to Paint.
    typeKeys("11111");
    const char* names[] = {"Level Mode", "Road Mode", "Road2 Mode", "Smooth Mode", "Paint Mode"};
    for (int i = 0; i < 5; ++i) {
        Vec3 road(20, 0, 20), close(0.5f, 0, 0.5f);
        ASSERT_TRUE(E::addRoadMarker(road));
        // At i == 2 the editor goes from Road to Road2, so this marker is there when the next step
        // leaves Road2. Thinning measures the first marker from the origin; 0.5 squared twice is
        // 0.5, below 2, and it goes.
        if (i == 2) {
            ASSERT_TRUE(E::addRoad2Marker(close));
        }
        // Read before the update, because the mode being left decides what is cleared and thinned.
        const int mode = E::mMode;
        channels();
        E::updateState(0);
        EXPECT_EQ(E::mModeStateString, names[i]);
        // Leaving road clears its markers; leaving road2 also thins the road2 markers.
        EXPECT_EQ(E::mRoadMarkers.empty(), mode == E::Road || mode == E::Road2) << i;
        EXPECT_EQ(channels().find("Done optimizing roadMarkers") != std::string::npos, mode == E::Road2) << i;
        E::clearRoadMarkers();
    }
    EXPECT_TRUE(E::mRoad2Markers.empty());
    EXPECT_EQ(E::mObjectInfoString, "1.000000");
    // No key: the texts only.
    E::updateState(0);
    EXPECT_EQ(E::mMode, E::Paint);

    // The script's numbers are not the order of the mode key: Road2 has none here, and 3 is
    // Smooth.
    const std::pair<int, int> modes[] = {{0, E::Paint}, {1, E::Level}, {2, E::Road}, {3, E::Smooth}};
    for (auto [value, mode] : modes) {
        E::mRoadWentActive = false;
        E::setEditMode(value);
        EXPECT_EQ(E::mMode, mode);
        EXPECT_EQ(E::mRoadWentActive, value == 2);
    }
    E::updateState(0);
    EXPECT_EQ(E::mModeStateString, "Smooth Mode");
    channels();
    // An unknown value warns and leaves the mode as it was.
    E::setEditMode(5);
    EXPECT_EQ(E::mMode, E::Smooth);
    EXPECT_NE(channels().find("\nFORMAT_WARNING: Invalid TerrainEditor Mode"), std::string::npos);

    // Space enters the edit state and places the brush 150 ahead of the camera the first time.
    E::mCameraMatrix[12] = 7.0f;
    typeKeys(" ");
    E::updateState(0);
    EXPECT_EQ(E::mState, E::Edit);
    EXPECT_EQ(E::mActiveTransformation[12], 7.0f);
    EXPECT_EQ(E::mActiveTransformation[14], 150.0f);
    EXPECT_FALSE(E::mFirst);
}

TEST_F(TerrainEditorFrame, WalkAndRunScaleTheSpeeds) {
    writeBrush("full", 4, 65535);
    E::enable();
    ASSERT_TRUE(E::loadNewBrush("full"));
    // Walking multiplies the base of 20 by 0.1 and running by 10, so both together cancel out.
    // Each frame starts again from 20: 200 follows 2.
    const struct {
        bool walk, run;
        float speed;
    } cases[] = {{false, false, 20.0f}, {true, false, 2.0f}, {false, true, 200.0f}, {true, true, 20.0f}};
    for (const auto& c : cases) {
        frame(false, false, playerInput({{io::PIWalk, c.walk ? 1.0f : 0.0f}, {io::PIRun, c.run ? 1.0f : 0.0f}}));
        EXPECT_FLOAT_EQ(E::mThrottleScale, c.speed);
        EXPECT_FLOAT_EQ(E::mInputMoveRotateScale, c.speed);
    }
    EXPECT_EQ(E::mTerrainEditorStateString, "MoveCamera");
}

TEST_F(TerrainEditorFrame, WithoutTheDefaultBrushTheEditorSwitchesOffAndWithoutAMouseNoButtonActs) {
    flatTerrain(64.0f);
    E::enable();
    channels();
    frame(true, false);
    // Reading the channels empties them, so the text is kept for both searches.
    const std::string out = channels();
    EXPECT_NE(out.find("\nFORMAT_DEBUG: save current map"), std::string::npos) << out;
    EXPECT_NE(out.find("\nFORMAT_DEBUG: Failed to load default brush"), std::string::npos) << out;
    EXPECT_FALSE(E::mIsActive);
    EXPECT_TRUE(E::mWentActive);
    EXPECT_TRUE(std::filesystem::exists(mDir / "teqsave.raw"));

    writeBrush("w512", 8, 512);
    editAt("w512", 8, 8);
    mDevices.mouse = nullptr;
    frame(true, false);
    EXPECT_NE(channels().find("\nFORMAT_ERROR: Failed to get mouse device"), std::string::npos);
    // With a mouse, button 1 would have raised this sample by 2.
    EXPECT_EQ(sample(9, 9), 1000);
}

// ---- Movement ----

class TerrainEditorMovement : public EditorFixture {
protected:
    // The matrix is stored by rows of four: row 0 points right, row 1 up, row 2 forward, and
    // elements 12 to 14 hold the position.
    static Vec3 row(int r) {
        return Vec3(E::mCameraMatrix[4 * r], E::mCameraMatrix[4 * r + 1], E::mCameraMatrix[4 * r + 2]);
    }
    static void expectRow(int r, Vec3 v) {
        EXPECT_NEAR(row(r).x, v.x, 1e-5f) << r;
        EXPECT_NEAR(row(r).y, v.y, 1e-5f) << r;
        EXPECT_NEAR(row(r).z, v.z, 1e-5f) << r;
    }
    // Sets both speeds to 20 directly, past the walk and run scaling of a frame.
    static void move(const io::PlayerInput& in, float time, bool camera = true) {
        E::mPlayerInput = in;
        E::mFrameTime = time;
        E::mThrottleScale = E::mInputMoveRotateScale = 20.0f;
        if (camera)
            E::moveCamera();
        else
            E::moveMarker();
    }
};

TEST_F(TerrainEditorMovement, TheCameraTurnsAboutItsOwnRowsAndStrafesLevel) {
    const float tenDegrees = 10.0f * 0.017453292f;
    move(playerInput({{io::PIMouseLookX, 1}}), 0.1f);
    expectRow(2, Vec3(std::sin(tenDegrees), 0, std::cos(tenDegrees)));
    expectRow(1, Vec3(0, 1, 0));
    E::mCameraMatrix = Mat4::getIdentity();
    // 0.1 seconds turned the camera by 10 degrees, so 0.9 turn it by 90: forward becomes +x and
    // right becomes -z.
    move(playerInput({{io::PIMouseLookX, 1}}), 0.9f);
    expectRow(2, Vec3(1, 0, 0));
    expectRow(0, Vec3(0, 0, -1));
    // Tilting swings the forward row toward -y.
    E::mCameraMatrix = Mat4::getIdentity();
    E::mIsStrafing = false;
    move(playerInput({{io::PIMouseLookY, 1}}), 0.1f);
    expectRow(2, Vec3(0, -std::sin(tenDegrees), std::cos(tenDegrees)));

    // Strafing: 10 units to the right, no roll.
    E::mCameraMatrix = Mat4::getIdentity();
    E::mIsStrafing = true;
    move(playerInput({{io::PIYaw, 1}}), 0.5f);
    EXPECT_FLOAT_EQ(E::mCameraMatrix[12], 10.0f);
    expectRow(0, Vec3(1, 0, 0));
    expectRow(1, Vec3(0, 1, 0));
    // Without: a roll by -yaw x time x speed degrees about the forward axis, in place.
    E::mCameraMatrix = Mat4::getIdentity();
    E::mIsStrafing = false;
    // 1 x 0.5 x 20 gives 10 degrees here, the same product that gave 10 units when strafing.
    move(playerInput({{io::PIYaw, 1}}), 0.5f);
    EXPECT_EQ(E::mCameraMatrix[12], 0.0f);
    expectRow(0, Vec3(std::cos(tenDegrees), -std::sin(tenDegrees), 0));
    expectRow(2, Vec3(0, 0, 1));
    // Throttle flies along the forward axis: 2 units a second walking.
    E::mCameraMatrix = Mat4::getIdentity();
    // Set by hand, since move() would put the throttle scale back to 20.
    E::mPlayerInput = playerInput({{io::PIThrottle, 1}});
    E::mFrameTime = 1.0f;
    E::mThrottleScale = 2.0f;
    E::moveCamera();
    EXPECT_FLOAT_EQ(E::mCameraMatrix[14], 2.0f);
}

TEST_F(TerrainEditorMovement, TheBrushMovesOnTheGroundPlaneRelativeToTheCamera) {
    flatTerrain(64.0f, 1000);
    // A camera looking straight down: look x still moves the brush to the right; look y nowhere.
    Mat4& c = E::mCameraMatrix;
    c = Mat4::getIdentity();
    // Forward is now -y and up is +z. Flattened onto the ground, forward has no length, which
    // leaves look y without a direction.
    c[5] = 0, c[6] = 1, c[9] = -1, c[10] = 0;
    E::mFixToGround = false;
    move(playerInput({{io::PIMouseLookX, 1}, {io::PIMouseLookY, 1}}), 0.5f, false);
    EXPECT_FLOAT_EQ(E::mActiveTransformation[12], 10.0f);
    EXPECT_FLOAT_EQ(E::mActiveTransformation[14], 0.0f);
    // A negative look y moves it along the heading.
    c = Mat4::getIdentity();
    move(playerInput({{io::PIMouseLookY, -1}}), 0.5f, false);
    EXPECT_FLOAT_EQ(E::mActiveTransformation[14], 10.0f);
    // Throttle for a second at speed 20 lifts it 20 units; on the ground it sits on the terrain.
    move(playerInput({{io::PIThrottle, 1}}), 1.0f, false);
    EXPECT_FLOAT_EQ(E::mActiveTransformation[13], 20.0f);
    E::mFixToGround = true;
    // Lifting alone would take the brush from 20 to 40; fixed to the ground, it takes the
    // terrain's height at (10, 10), where the two moves above left it.
    move(playerInput({{io::PIThrottle, 1}}), 1.0f, false);
    EXPECT_EQ(E::mActiveTransformation[13], geom::terrainBase->getHeight(10.0f, 10.0f));
}

}  // namespace

}  // namespace terrain_editor_test
