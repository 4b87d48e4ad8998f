#pragma once
// Wheel tracks: the skid marks vehicle wheels leave on the ground. One database owns the skid-mark
// geometry template and a wheel-track template, makes one wheel-track object per continuous mark,
// keeps them oldest first and destroys the oldest finished ones past a limit; it also keeps a
// table of trigger levels per material. The "skidMark" commands configure it. On the server
// nothing starts it, so it stays without templates and disabled and only the commands reach it.
#include <cstdint>
#include <list>
#include <string>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/SimpleObject.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"

namespace vosk::zarn::geom {
class SkidMark;
class SkidMarkTemplate;
}  // namespace vosk::zarn::geom

namespace vosk::zarn::world {

inline constexpr uint32_t CID_WheelTrackTemplate = 38021;

// The template of the track objects; not a kind word, so scripts cannot make one.
class WheelTrackTemplate final : public SimpleObjectTemplate {
public:
    // Marked as used (0x20), which keeps it out of the pre-cache pass.
    WheelTrackTemplate();

    uint32_t getClassID() const override { return CID_WheelTrackTemplate; }
    // Itself for its own id, the simple object template's and the object template's.
    void* queryImplementation(uint32_t classId) override;
    // A new track from the world object pool; null after "mem err" when that pool does not exist.
    IObject* createObject() const override;
};

// One continuous mark. Its geometry is its skid mark, when it has one.
class WheelTrack final : public SimpleObject {
public:
    explicit WheelTrack(const WheelTrackTemplate* objectTemplate);

    // The skid mark's radius; 0 without one.
    float getBoundingRadius() const override;
    void handleUpdate(float, unsigned int) override {}

    // Holds `mark` (its reference is taken over) as the track's skid mark and geometry, letting
    // go of the one held before.
    void setSkidMark(geom::SkidMark* mark);
    geom::SkidMark* getSkidMark() const { return mSkidMark; }
    Vec3& getLastPosition() { return mLastPosition; }
    bool isClosed() const { return mClosed; }
    void close() { mClosed = true; }

protected:
    // Releases the skid mark.
    ~WheelTrack() override;

private:
    Vec3 mLastPosition{0.0f, 0.0f, 0.0f};
    bool mClosed = false;
    geom::SkidMark* mSkidMark = nullptr;  // one reference
};

class WheelTrackDB {
public:
    // Trigger levels of one material.
    struct TrigLevels {
        float levels[4] = {0.75f, 0.25f, 0.75f, 0.5f};
    };
    static constexpr uint32_t NumMaterials = 32;

    WheelTrackDB() = default;
    // Runs close().
    ~WheelTrackDB();
    WheelTrackDB(const WheelTrackDB&) = delete;
    WheelTrackDB& operator=(const WheelTrackDB&) = delete;

    // Makes both templates (the skid marks' textures "tracksBump" and "tracks") and enables the
    // database as requested.
    void init();
    // Disables, destroys the tracks (running the object manager's pending destructions, so that no
    // track outlives its template) and lets the templates go; the request stays.
    void close();
    // Destroys every listed track.
    void reset();

    // A new open track at `position`, or null while disabled or when no track can be made.
    WheelTrack* initWheelTrack(Vec3& position, Vec3& second, int material, float intensity);
    // Extends the track's skid mark; true without doing anything while disabled or without a
    // track, false for a track without a skid mark.
    bool continousWheelTrack(Vec3& position, Vec3& second, int material, float intensity, IObject* track);
    // Marks the track closed (while enabled); only closed tracks go past the limit.
    void closeWheelTrack(Vec3& position, Vec3& second, int material, float intensity, IObject* track);
    // Appends the track, then applies the limit.
    void addWheelTrack(WheelTrack* track);
    // Destroys the oldest closed tracks while more than the limit are listed; open ones stay.
    void removeWheelTrack();

    // The request, and the effective state: the request while both templates exist.
    void setEnable(int on);
    bool getEnable() const { return mEnableRequested; }
    bool isEnabled() const { return mEnabled; }
    static void setNumSkidMarks(uint32_t count) { mNumSkidMarks = count; }
    static uint32_t getNumSkidMarks() { return mNumSkidMarks; }

    // Forwarded to the skid-mark template; without one the setters do nothing and the getters
    // answer what a new skid-mark template answers.
    void setPatchSize(float size);
    float getPatchSize() const;
    void setNumPatches(uint32_t count);
    uint32_t getNumPatches() const;
    void setShowBump(bool on);
    bool getShowBump() const;
    void setTexture(const std::string& name);
    void setBumpTexture(const std::string& name);
    void setMaterialSkidMarkExtraWidth(uint32_t material, float width);

    // A material of 32 or more is ignored; its getter answers the default entry.
    void setMaterialTrigLevels(uint32_t material, float l0, float l1, float l2, float l3);
    const TrigLevels& getMaterialTrigLevels(uint32_t material) const;

    WheelTrackTemplate* getWheelTrackTemplate() const { return mWheelTrackTemplate; }
    geom::SkidMarkTemplate* getSkidMarkTemplate() const { return mSkidMarkTemplate; }
    // Oldest first; the database holds a reference to each.
    const std::list<WheelTrack*>& getTracks() const { return mTracks; }

private:
    // Destroys the track and lets go of the database's reference.
    static void dropTrack(WheelTrack* track);

    WheelTrackTemplate* mWheelTrackTemplate = nullptr;    // one reference
    geom::SkidMarkTemplate* mSkidMarkTemplate = nullptr;  // one reference
    std::list<WheelTrack*> mTracks;
    bool mEnabled = false;
    bool mEnableRequested = true;
    TrigLevels mTrigLevels[NumMaterials];

    inline static uint32_t mNumSkidMarks = 20;
};

extern WheelTrackDB gWheelTrackDB;

}  // namespace vosk::zarn::world
