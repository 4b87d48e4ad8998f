#pragma once
// The terrain editor: reshapes the level's terrain with a brush, lays roads across it and marks road
// cells in a road map. There is one editor per process and no instance: every member is static.
// On the dedicated server the host's frame hook does nothing and there is no mouse and no key, so
// only the "TerrainEditor" commands reach it (TerrainModule.cpp); a host that draws drives update
// and updateState each frame.
//
// The brush is a height map whose samples weigh its effect (65535 full) over the height-map cells
// from the brush position on; one marker object of the template "terrainMarker" stands over each
// cell with a non-zero weight. The road map is a one-bit cell map over the world, one pixel a world
// unit.
#include <string>
#include <vector>

#include "Engine/GeomBase/HeightMap.h"
#include "Engine/Io/GameInput.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"

namespace vosk::qv::ai {
class CellMap;
}
namespace vosk::zarn::world {
class IObject;
}

namespace vosk::zarn::tool {

class TerrainEditor {
public:
    TerrainEditor() = delete;

    // Edit modes (mMode).
    enum Mode { Paint = 0, Level = 1, Road = 2, Road2 = 3, Smooth = 4 };
    // Edit states (mState): the camera moves, or the brush moves and edits.
    enum State { MoveCamera = 0, Edit = 1 };

    // ---- Switching, brushes, markers, road map and files ----
    static void enable();
    static void disable();
    // Frees the markers and the brush, then loads the brush name + ".raw" with its markers; false
    // when it does not load (no brush then) or its markers cannot be made (the brush stays).
    static bool loadNewBrush(const std::string& name);
    // Loads "brush1", "brush2", ... until one fails; the number that loaded. The last probe fails, so
    // no brush is loaded afterwards and the default brush is the last one found.
    static float getNoBrushes();
    static bool initMarkerObjects(int side);
    static void freeMarkerObjects(int side);
    static void positionMarkerObjects(Mat4& brush, int side);
    static bool addRoadMarker(Vec3& position);
    static bool addRoad2Marker(Vec3& position);
    static void clearRoadMarkers();
    static void clearRoad2Markers();
    // Drops each road2 marker within the square root of 2 of the last one kept (the origin before
    // the first).
    static void optimizeRoad2Markers();
    // Writes the road map as the level folder's "roadMap8Bit.raw"; false without a map.
    static bool saveRoadMap();
    static void clearRoadMap();
    // The level's height map as the level folder's name + ".raw" (16-bit samples), or split into its
    // high bytes (name + ".raw") and low bytes (name + "_d.raw").
    static void saveHeightMap(const std::string& name);
    static void exportHeightMap(const std::string& name);
    // Builds the terrain again from the terrain template with the height-map file name. A name whose
    // ".raw" file does not read as a height map keeps the current terrain, with a warning; when the
    // terrain cannot be built from a file that does, it is built again from the template's old file.
    static void initRoamTerrain(const std::string& name);

    static bool isStrafing() { return mIsStrafing; }
    static bool getFixToGround() { return mFixToGround; }
    static float getCameraHeight() { return mCameraHeight; }
    static void setStrafing(bool on) { mIsStrafing = on; }
    static void setForceCameraToGround(bool on) { mForceCameraToGround = on; }
    static void setSnapToGrid(bool on) { mSnapToGrid = on; }
    static void setFixToGround(bool on) { mFixToGround = on; }
    static void setCameraHeight(float height) { mCameraHeight = height; }
    static void setBrushStrength(float strength) { mBrushStrength = strength; }
    static void setBrushLevel(float level) { mLevel = level; }

    // ---- Frame update and modes ----
    // One editor frame (frame time in seconds); nothing while the editor is off.
    static void update(const io::PlayerInput& player, const io::GameInput& game, float frameTime);
    // Answers at most one key of the console key queue, then refreshes the status texts.
    static void updateState(unsigned char);
    // By script value: 0 paint, 1 level, 2 road, 3 smooth; any other value warns and keeps the mode.
    static void setEditMode(int mode);

    // ---- Camera and brush movement ----
    static void moveCamera();
    static void moveMarker();

    // ---- State ----
    static inline bool mIsActive = false;
    static inline bool mWentActive = false;
    static inline bool mFirst = false;
    static inline int mState = MoveCamera;
    static inline int mMode = Paint;
    static inline geom::HeightMap mBrush;
    static inline std::string mDefaultBrush = "level/brush8";
    static inline std::string mQuickSaveName = "teqsave";
    static inline float mBrushStrength = 1.0f;
    static inline float mLevel = 50.0f;
    // side x side entries, index column + row x side, null where the brush weight is 0; empty while
    // no markers are made.
    static inline std::vector<world::IObject*> mMarkerObjects;
    static inline std::vector<world::IObject*> mRoadMarkers;
    static inline std::vector<world::IObject*> mRoad2Markers;
    // Owned by the editor; kept until the process ends.
    static inline qv::ai::CellMap* mCellMap = nullptr;
    static inline Mat4 mActiveTransformation = Mat4::getIdentity();
    static inline Mat4 mCameraMatrix = Mat4::getIdentity();
    static inline float mTerrainXZScale = 1.0f;
    static inline bool mIsStrafing = true;
    static inline bool mForceCameraToGround = false;
    static inline float mCameraHeight = 2.0f;
    static inline bool mFixToGround = true;
    static inline bool mSnapToGrid = false;
    static inline bool mRelativeCamera = true;
    static inline float mInputScale = 100.0f;
    static inline float mThrottleScale = 0.0f;
    static inline float mInputMoveRotateScale = 0.0f;
    static inline float mFrameTime = 0.0f;
    static inline io::PlayerInput mPlayerInput;
    static inline io::GameInput mGameInput;
    static inline bool mRoadWentActive = false;
    static inline std::string mModeStateString;
    static inline std::string mTerrainEditorStateString;
    static inline std::string mObjectInfoString;
    // The road mode's points: (x, height, z) of each, kept from frame to frame.
    static inline std::vector<Vec3> mRoadPoints;

private:
    static void makeRoadMap();
    static void placeBrush();
    static void editStep(bool button1, bool button2);
    static void updateStatusTexts();
};

// The largest road map the editor makes: a world of 2 to this power units a side (16,384).
inline constexpr int kMaxRoadMapBits = 14;

}  // namespace vosk::zarn::tool
