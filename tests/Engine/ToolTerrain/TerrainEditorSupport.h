#pragma once
// What the terrain editor tests share: a small ROAM terrain in a temporary game folder (the ROAM
// fixture), a template manager whose "terrainMarker" makes marker stand-ins, a stand-in mouse whose
// two buttons the test holds, brush files written byte by byte, and the editor's static state put
// back to its start values around every case.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GeomRoamTerrain/RoamSupport.h"
#include "../WorldObject/WorldStandIns.h"
#include "AIPathFinding/Main/CellMap.h"
#include "AIPathFinding/MapPos.h"
#include "Engine/Io/InputDevice.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/ToolTerrain/TerrainEditor.h"
#include "Engine/WorldObject/WorldPref.h"
#include "support/StandInInputDevices.h"

namespace terrain_editor_test {

using namespace vosk::zarn;
namespace qv = vosk::qv;
using vosk::zarn::tool::TerrainEditor;

// A marker object: counts its init calls and remembers that it was destroyed.
class Marker : public standin::Object {
public:
    void init() override { ++inits; }
    void destroy() override { destroyed = true; }
    int inits = 0;
    bool destroyed = false;
};

// "terrainMarker": owns every marker it made.
class MarkerTemplate : public standin::Template {
public:
    MarkerTemplate() : standin::Template("terrainMarker") {}
    world::IObject* createObject() const override {
        made.push_back(std::make_unique<Marker>());
        return made.back().get();
    }
    int alive() const {
        int n = 0;
        for (const auto& m : made) n += m->destroyed ? 0 : 1;
        return n;
    }
    mutable std::vector<std::unique_ptr<Marker>> made;
};

// A mouse whose buttons 1 and 2 answer what the test sets.
class Mouse : public io::IInputDevice {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    io::InputDeviceTypes getDeviceType() const override { return io::IDTMouse; }
    bool isKeyDown(unsigned char) const override { return false; }
    bool isKeyPressed(unsigned char) const override { return false; }
    bool isButtonDown(io::InputDeviceButtons button) const override {
        return (button == io::InputDeviceButtons(1) && button1) || (button == io::InputDeviceButtons(2) && button2);
    }
    bool isButtonPressed(io::InputDeviceButtons button) const override { return isButtonDown(button); }
    void setInvertAxis(io::InputDeviceAxes, bool) override {}
    void setAxisScale(io::InputDeviceAxes, float) override {}
    bool button1 = false, button2 = false;
};

// Every member back to its value at program start; the markers go, the road map is freed.
inline void resetTerrainEditor() {
    using E = TerrainEditor;
    E::disable();
    E::clearRoad2Markers();
    delete E::mCellMap;
    E::mCellMap = nullptr;
    E::mWentActive = E::mFirst = false;
    E::mState = E::MoveCamera;
    E::mMode = E::Paint;
    E::mDefaultBrush = "level/brush8";
    E::mQuickSaveName = "teqsave";
    E::mBrushStrength = 1.0f;
    E::mLevel = 50.0f;
    E::mActiveTransformation = E::mCameraMatrix = Mat4::getIdentity();
    E::mTerrainXZScale = 1.0f;
    E::mIsStrafing = E::mFixToGround = E::mRelativeCamera = true;
    E::mForceCameraToGround = E::mSnapToGrid = false;
    E::mCameraHeight = 2.0f;
    E::mInputScale = 100.0f;
    E::mThrottleScale = E::mInputMoveRotateScale = E::mFrameTime = 0.0f;
    E::mPlayerInput = io::PlayerInput();
    E::mGameInput = io::GameInput();
    E::mRoadWentActive = false;
    E::mModeStateString.clear();
    E::mTerrainEditorStateString.clear();
    E::mObjectInfoString.clear();
    E::mRoadPoints.clear();
    io::InputHandler::mHead = io::InputHandler::mTail = io::InputHandler::mNumConsoleKeys = 0;
}

class EditorFixture : public korrin_test::RoamFixture {
protected:
    EditorFixture() {
        resetTerrainEditor();
        mTemplates.templates["terrainMarker"] = &mMarkers;
        world::objectTemplateManager = &mTemplates;
        mDevices.mouse = &mMouse;
        io::inputDeviceManager = &mDevices;
        WorldPref::mWorldMapSizeX = 64.0f;
    }
    ~EditorFixture() override {
        resetTerrainEditor();
        world::objectTemplateManager = mSavedTemplates;
        io::inputDeviceManager = mSavedDevices;
        WorldPref::mWorldMapSizeX = mSavedWorldSize;
    }

    // A side x side brush file name + ".raw" of 16-bit weights, all `weight` unless given one by one.
    void writeBrush(const std::string& name, int side, uint16_t weight, const std::vector<uint16_t>& weights = {}) {
        korrin_test::writeFile(
            mDir / (name + ".raw"),
            korrin_test::heightFile(weights.empty() ? std::vector<uint16_t>(size_t(side) * side, weight) : weights));
    }
    // A flat 64 x 64 ROAM terrain of the world size (one cell is worldSize / 64 units).
    void flatTerrain(float worldSize, uint16_t height = 1000) {
        ASSERT_NE(buildRoamMap(std::vector<uint16_t>(64 * 64, height), worldSize), nullptr) << channels();
    }
    // One editor frame with the mouse buttons and the player input given.
    void frame(bool button1, bool button2, const io::PlayerInput& player = {}, const io::GameInput& game = {},
               float time = 0.1f) {
        mMouse.button1 = button1;
        mMouse.button2 = button2;
        TerrainEditor::update(player, game, time);
    }
    // The editor on, in the edit state, with the brush (loaded from `brush`) at (x, 0, z).
    void editAt(const std::string& brush, float x, float z) {
        TerrainEditor::enable();
        ASSERT_TRUE(TerrainEditor::loadNewBrush(brush)) << channels();
        TerrainEditor::mState = TerrainEditor::Edit;
        TerrainEditor::mFixToGround = false;
        moveBrush(x, z);
    }
    static void moveBrush(float x, float z) {
        TerrainEditor::mActiveTransformation[12] = x;
        TerrainEditor::mActiveTransformation[14] = z;
    }
    static int sample(int x, int z) { return geom::heightMap->getHeight(x, z); }

    MarkerTemplate mMarkers;
    standin::TemplateManager mTemplates;
    Mouse mMouse;
    korrin_test::StandInInputDevices mDevices;
    world::IObjectTemplateManager* mSavedTemplates = world::objectTemplateManager;
    io::IInputDeviceManager* mSavedDevices = io::inputDeviceManager;
    float mSavedWorldSize = WorldPref::mWorldMapSizeX;
};

inline io::PlayerInput playerInput(std::initializer_list<std::pair<int, float>> values) {
    io::PlayerInput in;
    for (auto [control, value] : values) in.set(control, value);
    return in;
}

}  // namespace terrain_editor_test
