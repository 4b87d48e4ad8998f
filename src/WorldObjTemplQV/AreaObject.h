#pragma once
// Area objects: bundles that carry a closed outline on the ground around their own position. The
// template keeps the outline's corners, the trigger radius and a box around both for a quick
// first test; the object adds corners at the camera's position while a level is edited.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Math/BoundingBox.h"
#include "Engine/Math/Matrix.h"
#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/Bundle.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "WorldObjTemplQV/GameTemplateKind.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_AreaObjectTemplate = 38067;

// Answers its own class id; every other id is the bundle template's.
class AreaObjectTemplate final : public GameTemplateKind<AreaObjectTemplate, BundleTemplate, CID_AreaObjectTemplate> {
public:
    AreaObjectTemplate();
    IObject* createObject() const override;

    // Appends the corner (x, z), relative to the object, and grows the box to the corner moved away
    // from 0 by twice the trigger radius on both axes (a component of 0 counts as positive), at
    // height 0. The box never shrinks.
    void addLinePoint(const Vec2& point);
    // Stores |radius| and grows the box to +-2|radius| on all three axes.
    void setTriggerRadius(float radius);
    float getTriggerRadius() const { return mTriggerRadius; }
    const std::vector<Vec2>& getPoints() const { return mPoints; }
    const LocalBoundingBox& getBoundingBox() const { return mBounds; }

    // The bundle template's lines, then the trigger radius and one line per corner in order.
    bool makeScript(io::IStream* stream) override;

private:
    void grow(const Vec3& position);

    std::vector<Vec2> mPoints;
    float mTriggerRadius = 0.0f;  // until a script sets it
    LocalBoundingBox mBounds{Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 0.0f)};
};

// Each frame on every machine the object finds the point of its outline nearest to the camera;
// with the camera closer than the trigger radius its sound plays from that point (at the object's
// height), otherwise the sound stops. The server has no sound: there the step only computes.
class AreaObject final : public Bundle {
public:
    // On the frame-update and update lists, in the grid, saveable and seen in the editor.
    explicit AreaObject(const AreaObjectTemplate* objectTemplate);

    // The simple object's init; a sound the object has is stopped.
    void init() override;
    // The step above; an outline of fewer than three corners does nothing at all.
    void handleFrameUpdate(float frameTime) override;
    // The sound that follows the camera along the outline (none on the server).
    void setSound(std::unique_ptr<SoundObject> sound) { mSound = std::move(sound); }
    // Where the sound was placed last: its translation is the outline point.
    const Mat4& getSoundPlacement() const { return mSoundPlacement; }
    // The outline point nearest to the camera after the last step that searched the edges.
    const Vec3& getNearestPoint() const { return mNearest; }

    // Adds the camera's position, relative to this object, as a corner of the template's outline
    // and marks it with a "DirectionArrow" object at the camera's x and z and this object's height,
    // when that template exists.
    void addAbsolutePoint();
    const AreaObjectTemplate* getAreaObjectTemplate() const { return mAreaObjectTemplate; }

    // The class-wide switch that would draw the outlines; nothing in the server draws.
    static void setRenderLines(bool on) { m_render = on; }
    static bool getRenderLines() { return m_render; }
    static inline bool m_render = false;

private:
    ~AreaObject() override = default;

    const AreaObjectTemplate* mAreaObjectTemplate;
    Mat4 mSoundPlacement = Mat4::getIdentity();
    Vec3 mNearest{0.0f, 0.0f, 0.0f};
};

}  // namespace vosk::zarn::world
