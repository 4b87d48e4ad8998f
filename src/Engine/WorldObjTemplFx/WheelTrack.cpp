// Wheel-track templates and tracks, and the wheel-track database.
#include "Engine/WorldObjTemplFx/WheelTrack.h"

#include "Engine/Geom/IGeometry.h"
#include "Engine/GeomBase/SkidMark.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::zarn::world {

// ---- Templates and tracks --------------------------------------------------------------------------

WheelTrackTemplate::WheelTrackTemplate() { updateFlags(OTFTemplateHasBeenUsed, 0); }

// Answers for three class ids and does not ask the base class, so an id added to a base has to be
// added here as well.
void* WheelTrackTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_WheelTrackTemplate || classId == CID_SimpleObjectTemplate || classId == CID_ObjectTemplate
               ? this
               : nullptr;
}

// Runs during static initialisation. The size comes from the class itself, so it follows when
// WheelTrack gains fields.
static const zarn::world::WorldObjectBlockReservation sWheelTrackBlock(sizeof(WheelTrack));

// Each track keeps a pointer to this template, which therefore has to outlive its tracks;
// WheelTrackDB::close sees to that order.
IObject* WheelTrackTemplate::createObject() const { return new WheelTrack(this); }

WheelTrack::WheelTrack(const WheelTrackTemplate* objectTemplate) : SimpleObject(objectTemplate) {
    mRadiusRecord = nullptr;  // the radius is this class's own (a base getter run while building published its)
    updateFlags(OFIsDynamic, 0);
}

WheelTrack::~WheelTrack() {
    if (mSkidMark != nullptr) mSkidMark->release();
    mSkidMark = nullptr;
}

// Without a skid mark the track has no extent, so the answer is 0.
float WheelTrack::getBoundingRadius() const { return mSkidMark != nullptr ? mSkidMark->getRadius() : 0.0f; }

// Takes over the caller's reference: nothing is added here, yet the destructor releases it. A
// caller that wants to go on using the mark needs its own reference.
void WheelTrack::setSkidMark(geom::SkidMark* mark) {
    if (mSkidMark != nullptr) mSkidMark->release();
    mSkidMark = mark;
    if (mark != nullptr) setComponent(geom::IID_IGeometry, static_cast<geom::IGeometry*>(mark));
}

// ---- Database --------------------------------------------------------------------------------------

WheelTrackDB gWheelTrackDB;

namespace {

// What a skid-mark template answers before anything is set.
const geom::SkidMarkTemplate& defaultSkidMarkTemplate() {
    // Made at the first question and kept for the whole run, so the getters can still use it while
    // other static objects are being destroyed.
    static const geom::SkidMarkTemplate* const defaults = new geom::SkidMarkTemplate();
    return *defaults;
}

}  // namespace

// close can run twice without harm, because it empties the list and nulls both templates.
WheelTrackDB::~WheelTrackDB() { close(); }

// Settings of the skid-mark template made before this are not kept, since each init starts from a
// new one. Patch size, textures and the like have to be set afterwards.
void WheelTrackDB::init() {
    if (mWheelTrackTemplate != nullptr) mWheelTrackTemplate->release();
    mWheelTrackTemplate = new WheelTrackTemplate();
    if (mSkidMarkTemplate != nullptr) mSkidMarkTemplate->release();
    mSkidMarkTemplate = new geom::SkidMarkTemplate();
    mSkidMarkTemplate->setBumpTexture("tracksBump");
    mSkidMarkTemplate->setTexture("tracks");
    // Carries out a request made too early: setEnable(1) before init leaves mEnabled false, and it
    // becomes true here.
    mEnabled = mEnableRequested;
}

// Switching off first makes the track calls do nothing during the teardown. mEnableRequested is
// left alone, so a later init switches the database on again.
void WheelTrackDB::close() {
    mEnabled = false;
    reset();
    // The tracks use their template until they are gone: the destructions the database asked for
    // run before the template goes.
    if (mWheelTrackTemplate != nullptr && objectManager != nullptr) objectManager->destroyObjects();
    if (mWheelTrackTemplate != nullptr) mWheelTrackTemplate->release();
    mWheelTrackTemplate = nullptr;
    if (mSkidMarkTemplate != nullptr) mSkidMarkTemplate->release();
    mSkidMarkTemplate = nullptr;
}

// Destroying takes the track out of the world, while release gives back the reference from
// addWheelTrack. The release comes last because the track may be gone after it.
void WheelTrackDB::dropTrack(WheelTrack* track) {
    // A track the object manager destroyed already is only let go.
    if ((track->getFlags() & OFIsActive) != 0) track->destroy();
    track->release();
}

// The list is emptied before the first track is dropped, so anything that reaches the database
// during a destruction finds no half-removed entries.
void WheelTrackDB::reset() {
    std::list<WheelTrack*> tracks;
    tracks.swap(mTracks);
    for (WheelTrack* track : tracks) dropTrack(track);
}

WheelTrack* WheelTrackDB::initWheelTrack(Vec3& position, Vec3& second, int material, float intensity) {
    if (!mEnabled) return nullptr;
    auto* track = dynamic_cast<WheelTrack*>(mWheelTrackTemplate->createObject());
    if (track == nullptr) return nullptr;
    // The reference that createGeometry gave passes to the track.
    track->setSkidMark(static_cast<geom::SkidMark*>(mSkidMarkTemplate->createGeometry()));
    Mat4 transformation = Mat4::getIdentity();
    // Elements 12 to 14 are the translation; the rest stays identity, so the track is placed
    // without rotation or scaling.
    transformation[12] = position.x;
    transformation[13] = position.y;
    transformation[14] = position.z;
    track->setAbsoluteTransformation(transformation);
    track->getLastPosition() = position;
    track->init();
    // The position is passed twice because a new track has no earlier point; start and previous
    // point coincide.
    if (geom::SkidMark* mark = track->getSkidMark())
        mark->updateDataBegin(position, position, second, material, intensity);
    addWheelTrack(track);
    return track;
}

// With the database off or no track given there is nothing to continue, and that counts as
// success. False comes from an object that is no wheel track, a track without a mark, or the mark
// itself.
bool WheelTrackDB::continousWheelTrack(Vec3& position, Vec3& second, int material, float intensity, IObject* track) {
    if (!mEnabled || track == nullptr) return true;
    auto* wheelTrack = dynamic_cast<WheelTrack*>(track);
    geom::SkidMark* mark = wheelTrack != nullptr ? wheelTrack->getSkidMark() : nullptr;
    if (mark == nullptr) return false;
    return mark->updateDataContinous(wheelTrack->getLastPosition(), position, second, material, intensity);
}

// Closing does not remove the track. It only becomes a candidate for removal when a later track is
// added.
void WheelTrackDB::closeWheelTrack(Vec3&, Vec3&, int, float, IObject* track) {
    if (!mEnabled || track == nullptr) return;
    if (auto* wheelTrack = dynamic_cast<WheelTrack*>(track)) wheelTrack->close();
}

void WheelTrackDB::addWheelTrack(WheelTrack* track) {
    if (track == nullptr) return;
    track->addRef();
    mTracks.push_back(track);
    removeWheelTrack();
}

// Goes from the oldest track to the newest and drops closed ones until the limit is met. With a
// limit of 2 and the tracks open, closed, closed, open, the two closed ones go and both open ones
// stay. Open tracks are never dropped here, so the list can stay above the limit.
void WheelTrackDB::removeWheelTrack() {
    for (auto it = mTracks.begin(); it != mTracks.end() && mTracks.size() > mNumSkidMarks;) {
        if (!(*it)->isClosed()) {
            ++it;
            continue;
        }
        WheelTrack* track = *it;
        // The pointer was saved first because erase invalidates its iterator; the loop goes on
        // from the one erase returns.
        it = mTracks.erase(it);
        dropTrack(track);
    }
}

// The wish is remembered even when the templates are missing, but mEnabled is true only with both
// present, which lets initWheelTrack use them unchecked.
void WheelTrackDB::setEnable(int on) {
    mEnableRequested = on != 0;
    mEnabled = mEnableRequested && mWheelTrackTemplate != nullptr && mSkidMarkTemplate != nullptr;
}

void WheelTrackDB::setPatchSize(float size) {
    if (mSkidMarkTemplate != nullptr) mSkidMarkTemplate->setPatchSize(size);
}
float WheelTrackDB::getPatchSize() const {
    // Before init and after close the getters answer from the shared default template, while the
    // setters do nothing.
    return (mSkidMarkTemplate != nullptr ? *mSkidMarkTemplate : defaultSkidMarkTemplate()).getPatchSize();
}
void WheelTrackDB::setNumPatches(uint32_t count) {
    if (mSkidMarkTemplate != nullptr) mSkidMarkTemplate->setNumPatches(count);
}
uint32_t WheelTrackDB::getNumPatches() const {
    return (mSkidMarkTemplate != nullptr ? *mSkidMarkTemplate : defaultSkidMarkTemplate()).getNumPatches();
}
void WheelTrackDB::setShowBump(bool on) {
    if (mSkidMarkTemplate != nullptr) mSkidMarkTemplate->setShowBump(on);
}
bool WheelTrackDB::getShowBump() const {
    return (mSkidMarkTemplate != nullptr ? *mSkidMarkTemplate : defaultSkidMarkTemplate()).getShowBump();
}
void WheelTrackDB::setTexture(const std::string& name) {
    if (mSkidMarkTemplate != nullptr) mSkidMarkTemplate->setTexture(name);
}
void WheelTrackDB::setBumpTexture(const std::string& name) {
    if (mSkidMarkTemplate != nullptr) mSkidMarkTemplate->setBumpTexture(name);
}
void WheelTrackDB::setMaterialSkidMarkExtraWidth(uint32_t material, float width) {
    if (mSkidMarkTemplate != nullptr && material < NumMaterials)
        mSkidMarkTemplate->setMaterialSkidMarkExtraWidth(material, width);
}

// The levels live in the database, not in the skid-mark template, so they can be set before init
// and survive close. An unknown material is ignored.
void WheelTrackDB::setMaterialTrigLevels(uint32_t material, float l0, float l1, float l2, float l3) {
    if (material >= NumMaterials) return;
    float* levels = mTrigLevels[material].levels;
    levels[0] = l0;
    levels[1] = l1;
    levels[2] = l2;
    levels[3] = l3;
}

// An unknown material gets a shared set of defaults that lives for the whole run, so the returned
// reference stays valid.
const WheelTrackDB::TrigLevels& WheelTrackDB::getMaterialTrigLevels(uint32_t material) const {
    static const TrigLevels defaults;
    return material < NumMaterials ? mTrigLevels[material] : defaults;
}

}  // namespace vosk::zarn::world
