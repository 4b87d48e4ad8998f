// The terrain editor's frame: the input of the frame moves the camera or the brush, the brush
// paints, levels, smooths or lays roads by the mode and the mouse buttons, and single keys of the
// console key queue switch states and modes.
#include <cmath>
#include <cstdio>

#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/MapPos.h"
#include "Engine/Core/Debug.h"
#include "Engine/Geom/IHeightMap.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/Io/InputDevice.h"
#include "Engine/ToolTerrain/TerrainEditor.h"
#include "Engine/ToolTerrain/TerrainEditorWorld.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn::tool {

namespace {

// Runs the editor's frame: update stores the input and the speed scales in the statics, then moves
// either the camera or the brush, and with the brush lets editStep change the terrain or lay
// roads. The first update after switching on also saves the height map and takes over the game
// camera, before an edit can happen. updateState handles keys apart from this; the states and
// modes it sets take effect in the next update.
bool gameInputHeld(const io::GameInput& in, int action) {
    return ((in.mMappedSet >> action) & 1u) != 0 && in.mValues[action] > 0.5f;
}

std::string printedValue(float value) {
    // The longest float in this format takes 47 characters with its sign, so it fits.
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(value));
    return text;
}

// The answers of the mouse device for buttons 1 and 2 this frame; both released without one.
void mouseButtons(bool& button1, bool& button2) {
    io::IInputDevice* mouse =
        io::inputDeviceManager != nullptr ? io::inputDeviceManager->getInputDevice(io::IDFMouse) : nullptr;
    if (mouse == nullptr) {
        formatError("Failed to get mouse device");
        button1 = button2 = false;
        return;
    }
    button1 = mouse->isButtonDown(io::InputDeviceButtons(1));
    button2 = mouse->isButtonDown(io::InputDeviceButtons(2));
}

}  // namespace

void TerrainEditor::update(const io::PlayerInput& player, const io::GameInput& game, float frameTime) {
    if (!mIsActive) return;
    // Read anew each frame, because initRoamTerrain can put another terrain in place; without a
    // terrain the last scale stays.
    if (geom::terrainBase != nullptr) mTerrainXZScale = geom::terrainBase->getXZScale();
    if (mWentActive) {
        formatDebug("save current map");
        // Written before editStep can touch the terrain, so the u key can bring back the ground as
        // it was at switch-on, until U overwrites the file.
        saveHeightMap(mQuickSaveName);
        world::IObject* camera = world::objectManager != nullptr ? world::objectManager->getCamera() : nullptr;
        if (camera != nullptr) mCameraMatrix = camera->getAbsoluteTransformation();
    }
    // The brush is empty after disable or a failed load. If the default fails too, the editor
    // switches itself off rather than edit without a brush.
    if (mBrush.getSizeX() == 0 && !loadNewBrush(mDefaultBrush)) {
        formatDebug("Failed to load default brush");
        mIsActive = false;
        return;
    }
    mPlayerInput = player;
    mGameInput = game;
    mFrameTime = frameTime;
    bool button1 = false, button2 = false;
    mouseButtons(button1, button2);

    // Set afresh each frame, since the factors below multiply in place. Walking gives 2, running
    // 200, and both together 20 again.
    mThrottleScale = mInputMoveRotateScale = 20.0f;
    if (player.isPressed(io::PIWalk)) {
        mThrottleScale *= 0.1f;
        mInputMoveRotateScale *= 0.1f;
    }
    if (player.isPressed(io::PIRun)) {
        mThrottleScale *= 10.0f;
        mInputMoveRotateScale *= 10.0f;
    }
    if (mState == MoveCamera) {
        moveCamera();
        mTerrainEditorStateString = "MoveCamera";
    } else {
        moveMarker();
        mTerrainEditorStateString = "Edit";
        editStep(button1, button2);
    }
    // Comes after the movement and in both states, so it overrides any height the camera was
    // given: ground at 30 and a camera height of 2 give 32.
    if (mForceCameraToGround) mCameraMatrix[13] = terrainHeight(mCameraMatrix[12], mCameraMatrix[14]) + mCameraHeight;
    mWentActive = false;
}

void TerrainEditor::editStep(bool button1, bool button2) {
    const float s = mTerrainXZScale;
    const int side = mBrush.getSizeX();
    Mat4& brush = mActiveTransformation;
    // The snapped position and addMarkerTo both overwrite the brush matrix during the step.
    // Restoring this copy at the end keeps the unsnapped position, so movements smaller than a
    // cell add up over several frames.
    const Vec3 kept(brush[12], brush[13], brush[14]);
    float x = kept.x, z = kept.z;
    if (mSnapToGrid && s != 0.0f) {
        // Snaps to the middle of a cell: with cells of 4, x = 101 becomes 102. floor keeps this
        // right below zero, where -1 becomes -2.
        x = (std::floor(x / s) + 0.5f) * s;
        z = (std::floor(z / s) + 0.5f) * s;
    }
    brush[12] = x;
    brush[14] = z;
    positionMarkerObjects(brush, side);

    auto* d = geom::terrainBase != nullptr ? static_cast<geom::IHeightMapDeformable*>(
                                                 geom::terrainBase->queryInterface(geom::IID_IHeightMapDeformable))
                                           : nullptr;
    if (d != nullptr) {
        // The brush's centre, in floats.
        const float cx = x + float(side - 1) * s * 0.5f, cz = z + float(side - 1) * s * 0.5f;
        switch (mMode) {
            case Paint:
                if (button1) d->addArea(x, z, mBrush, mBrushStrength / 256.0f);
                if (button2) d->subArea(x, z, mBrush, mBrushStrength / 256.0f);
                break;
            case Level:
                if (button1) d->setArea(x, z, mBrush, mLevel);
                if (button2) {
                    // Whole cells here: side 8 gives 3, so the height is read 12 units from the
                    // corner with cells of 4. Button 1 then levels to the height picked up.
                    const int half = (side - 1) / 2;
                    mLevel = terrainHeight(x + float(half) * s, z + float(half) * s);
                }
                break;
            case Road:
                if (gameInputHeld(mGameInput, io::GIEscape)) {
                    // Points and markers go together, or button 1 would still apply a road that no
                    // longer shows.
                    mRoadPoints.clear();
                    clearRoadMarkers();
                }
                if (button2) {
                    const float level = terrainHeight(cx, cz);
                    mLevel = level;
                    // The point keeps the corner, because setArea takes one, while its marker
                    // stands at the centre. Each frame with button 2 down adds another point.
                    mRoadPoints.emplace_back(x, level, z);
                    Vec3 at(cx, level, cz);
                    addRoadMarker(at);
                }
                if (button1)
                    for (const Vec3& point : mRoadPoints) d->setArea(point.x, point.z, mBrush, point.y);
                break;
            case Road2:
                if (gameInputHeld(mGameInput, io::GIEscape)) clearRoadMarkers();
                if (button2) {
                    const float level = terrainHeight(cx, cz);
                    mLevel = level;
                    // The cell under the brush corner, truncated toward zero; off the map none.
                    if (mCellMap != nullptr && x > -1.0f && z > -1.0f && x < float(mCellMap->getImageWidth()) &&
                        z < float(mCellMap->getImageHeight())) {
                        using qv::ai::MapPos;
                        mCellMap->unPack(MapPos(0, 0, 0), MapPos(MapPos::mSizeX, 0, MapPos::mSizeZ));
                        mCellMap->setPixel(MapPos(int(x), 0, int(z)), 1);
                    }
                    // Stands at the corner, the place whose pixel is set, unlike the centred
                    // markers of the Road mode.
                    Vec3 at(x, level, z);
                    addRoad2Marker(at);
                }
                break;
            case Smooth:
                if (button1) d->smoothArea(x, z, mBrush, mBrushStrength);
                break;
            default: break;
        }
    }
    brush[12] = kept.x;
    brush[13] = kept.y;
    brush[14] = kept.z;
}

void TerrainEditor::placeBrush() {
    // Drops any orientation and puts the brush 150 units along the camera's forward row: a camera
    // at (100, 50, 100) facing (0, 0, 1) gives (100, 50, 250). With mFixToGround on, the next
    // moveMarker brings it to the ground.
    mActiveTransformation = Mat4::getIdentity();
    const Mat4& c = mCameraMatrix;
    mActiveTransformation[12] = c[12] + 150.0f * c[8];
    mActiveTransformation[13] = c[13] + 150.0f * c[9];
    mActiveTransformation[14] = c[14] + 150.0f * c[10];
}

void TerrainEditor::updateState(unsigned char) {
    if (!mIsActive) return;
    // Taken only while the editor is on, so it consumes no keys when off.
    switch (io::InputHandler::takeConsoleKey()) {
        case ' ':
            if (mState == Edit) {
                mState = MoveCamera;
            } else {
                mState = Edit;
                // Later changes to the Edit state find the brush where it was left; B fetches it
                // back in front of the camera.
                if (mFirst) {
                    placeBrush();
                    mFirst = false;
                }
            }
            break;
        case '1':
            // Steps through paint, level, road, road2 and smooth, then back to paint. Leaving Road
            // removes its markers but keeps mRoadPoints, so button 1 can still lay that road on
            // return. Leaving Road2 thins its markers instead.
            switch (mMode) {
                case Paint: mMode = Level; break;
                case Level:
                    mMode = Road;
                    mRoadWentActive = true;
                    break;
                case Road:
                    clearRoadMarkers();
                    mMode = Road2;
                    mRoadWentActive = true;
                    break;
                case Road2:
                    optimizeRoad2Markers();
                    clearRoadMarkers();
                    mMode = Smooth;
                    break;
                default: mMode = Paint; break;
            }
            break;
        case 'B':
        case 'b':
            if (mState == Edit) placeBrush();
            break;
        // saveHeightMap adds the level folder itself, whereas initRoamTerrain takes the name as
        // given, so only the reload below prefixes it.
        case 'U': saveHeightMap(mQuickSaveName); break;
        // The quick save lies in the level folder.
        case 'u': initRoamTerrain(levelPath() + mQuickSaveName); break;
        default: break;
    }
    // Runs without a key too, so a strength or level changed by a command or by editStep still
    // reaches the texts.
    updateStatusTexts();
}

void TerrainEditor::updateStatusTexts() {
    // Only Paint and Level have a value to show; the other modes would otherwise keep the last
    // one.
    mObjectInfoString.clear();
    switch (mMode) {
        case Paint:
            mModeStateString = "Paint Mode";
            mObjectInfoString = printedValue(mBrushStrength);
            break;
        case Level:
            mModeStateString = "Level Mode";
            mObjectInfoString = printedValue(mLevel);
            break;
        case Road: mModeStateString = "Road Mode"; break;
        case Road2: mModeStateString = "Road2 Mode"; break;
        case Smooth: mModeStateString = "Smooth Mode"; break;
        default: mModeStateString = "Invalid Mode"; break;
    }
}

void TerrainEditor::setEditMode(int mode) {
    switch (mode) {
        case 0: mMode = Paint; break;
        case 1: mMode = Level; break;
        case 2:
            mMode = Road;
            mRoadWentActive = true;
            break;
        // Script values are not the enum's: 3 is Road2 there, so the number cannot simply be
        // stored in mMode.
        case 3: mMode = Smooth; break;
        default: formatWarning("Invalid TerrainEditor Mode"); break;
    }
}

}  // namespace vosk::zarn::tool
