// What the records tell of an object as cover and of where it stands: the cover value and the
// portals of its portal mesh, its geometry's box, the sector it is inside, and the template
// values the take-cover and scout behaviours read.
#include <vector>

#include <string>

#include "AI/IAIMeshLoader.h"
#include "AIKnowledge/Knowledge/AIMeshFileReader.h"
#include "AI/IAITimer.h"
#include "AIKnowledge/Knowledge/AIObject.h"
#include "AIKnowledge/Knowledge/AIObjectPhysical.h"
#include "AIKnowledge/Knowledge/IAIEnvironment.h"
#include "AIUtils/AIAssert.h"
#include "AIUtils/PlaneTools.h"
#include "QVMaterialSystem/IArmor.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/WorldObjTemplPortal/IPortalManager.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/ObjectUtils.h"

namespace vosk::qv::ai {

namespace {

// Derives cover data from an engine object and serves it to the AI records.
// AITemplateCover::initFromObject measures the geometry and fills the outline, height, cover
// value, portal shapes and pathfinding planes, and the template's portal and plane getters answer
// from those copies. AIObjectCover::init triggers that step for its owner and then checks the
// portal mesh against the result, while its vertex queries go to the live mesh. IPICover is the
// view from an Information record: it looks up the AIObjectCover at each call, answers zero when
// there is none, and holds an outline that setTime renews.
constexpr const char* kObjectCoverPath = "AIKnowledge/AIObjectCover";
constexpr const char* kTemplateCoverPath = "AIKnowledge/AITemplateCover";

// Gives an empty string when the object, its world object or the template is null, so report texts
// can be built without further tests.
std::string templateNameOf(const AIObject* object) {
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    return world != nullptr && world->getTemplate() != nullptr ? world->getTemplate()->getName() : std::string();
}

}  // namespace

// Reduces a portal to its centre, normal and horizontal reach. A null mesh, an index past the end
// or a portal without corners gives the default CoverPortal.
CoverPortal coverPortalOf(const zarn::geom::IPortalMesh* mesh, unsigned index) {
    CoverPortal made;
    if (mesh == nullptr || index >= mesh->getPortalCount()) return made;
    std::vector<zarn::Vec3> corners;
    mesh->getPortal(index, corners);
    if (corners.empty()) return made;
    zarn::Vec3 sum(0.0f, 0.0f, 0.0f);
    for (const zarn::Vec3& corner : corners) sum += corner;
    // The centre is the plain average of the corners, not the centroid of the area. The empty case
    // has returned above, so the division is sound.
    sum *= 1.0f / float(corners.size());
    made.centre = sum;
    // Two edges from the first corner are needed for a normal; with one or two corners the default
    // normal stays and the extents below are measured with it.
    if (corners.size() >= 3) {
        const zarn::Vec3& p = corners[0];
        // The order of the two edges sets which side the normal faces. For corners (2,0,0),
        // (6,0,0), (6,3,0), (2,3,0) the product is (0,0,-12), so the normal points along -z;
        // swapping the edges would also swap right and left.
        made.normal = zarn::normalisedByEngineRule(zarn::crossProduct(corners[2] - p, corners[1] - p));
    }
    // The horizontal direction at right angles to the normal, so it lies in the portal's plane. It
    // has the length of the normal's xz part, which means extents are true distances when the
    // portal stands upright.
    const zarn::Vec3 d(made.normal.z, 0.0f, -made.normal.x);
    // Shifts the measure so that the centre lies at zero. In the example above d is (-1,0,0) and
    // the centre has x = 4, which makes the offset 4: the corners at x = 2 give t = 2 and those at
    // x = 6 give t = -2.
    const float offset = -d.dot(made.centre);
    for (const zarn::Vec3& corner : corners) {
        const float t = d.dot(corner) + offset;
        // Right keeps the largest positive t and left the lowest one, so left is a signed value
        // and not a length.
        if (t > 0.0f) {
            if (t > made.right) made.right = t;
        } else if (t < made.left) {
            made.left = t;
        }
    }
    return made;
}

// Fetched anew at each call and null when the owner has no world object, so callers must test the
// result.
const zarn::geom::IPortalMesh* AIObjectCover::mesh() const {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    return world != nullptr ? zarn::world::getPortalMesh(world, nullptr) : nullptr;
}

// The consistency check of init and getPortalCount: the object's portal mesh has portals exactly
// when the template has portal info.
static void reportPortalMismatch(const zarn::geom::IPortalMesh* portals, const AITemplateCover& source,
                                 zarn::world::IObject* world) {
    // No mesh counts as a mesh without portals, so only a template that does hold portals is
    // reported here.
    if (portals == nullptr) {
        if (source.hasPortals()) reportAIAssertion(kObjectCoverPath, __LINE__, "!mpTemplate->hasPortals()", "");
        return;
    }
    const bool meshHas = portals->getPortalCount() > 0;
    if (meshHas == source.hasPortals()) return;
    // The text gives the mesh's side first and the template's second: "1 0 name" means the mesh
    // has portals and the template holds none. The caller must pass a non-null world object.
    const std::string text = std::string(meshHas ? "1" : "0") + " " + (source.hasPortals() ? "1" : "0") + " " +
                             (world->getTemplate() != nullptr ? world->getTemplate()->getName() : std::string());
    reportAIAssertion(kObjectCoverPath, __LINE__,
                      "portalMesh->getPortalCount() > 0 ? mpTemplate->hasPortals() : !mpTemplate->hasPortals()",
                      text.c_str());
}

// The template has to be filled before the portals are compared, because hasPortals is asked of
// the filled template.
void AIObjectCover::init() {
    // Runs before the owner is tested; initFromObject copes with a null object by reporting it and
    // leaving the template unfilled.
    if (!source().isInitiatedFromObject()) source().initFromObject(mOwner);
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    if (mOwner == nullptr || world == nullptr) {
        reportAIAssertion(kObjectCoverPath, __LINE__, mOwner == nullptr ? "parent" : "object", "");
        return;
    }
    const zarn::geom::IPortalMesh* portals = mesh();
    const bool meshHas = portals != nullptr && portals->getPortalCount() > 0;
    if (meshHas != source().hasPortals())
        reportAIAssertion(kObjectCoverPath, __LINE__,
                          "portalMesh && portalMesh->getPortalCount() > 0 ? mpTemplate->hasPortals() : "
                          "!mpTemplate->hasPortals()",
                          "");
}

// Returns the live mesh's count even when it disagrees with the template; the disagreement is
// reported at each call but does not change the answer.
unsigned AIObjectCover::getPortalCount() const {
    zarn::world::IObject* world = mOwner != nullptr ? mOwner->getObject() : nullptr;
    if (mOwner == nullptr || world == nullptr) {
        reportAIAssertion(kObjectCoverPath, __LINE__, mOwner == nullptr ? "parent" : "object", "");
        return 0;
    }
    const zarn::geom::IPortalMesh* portals = mesh();
    reportPortalMismatch(portals, source(), world);
    return portals != nullptr ? portals->getPortalCount() : 0u;
}

// ---- The template plug-in ----------------------------------------------------------------------

std::string noValidGeometryText(const std::string& name) {
    return "No valid geometry found in: " + name +
           ".\nThis is NOT, I repeat NOT,\n an AI problem. It is you who has buggered up the freaking collision "
           "mesh,\nand/or made headless changes in .con-files without respecting the AI,\nDon't come buggering me "
           "about it.";
}

AITemplateCover::AITemplateCover() = default;
AITemplateCover::AITemplateCover(float value) : coverValue(value) {}
// Takes ownership of the outline. It lasts until initFromObject runs on a template not yet
// initiated, which drops it and builds one from the geometry.
AITemplateCover::AITemplateCover(float value, zarn::PlanePolygon* outline) : coverValue(value), mOutline(outline) {}
AITemplateCover::AITemplateCover(float value, zarn::BoundingBox* box, const zarn::Mat4& transform)
    : coverValue(value), mOutline(std::make_unique<zarn::PlanePolygon>(box, transform)) {}
AITemplateCover::~AITemplateCover() = default;

// Takes ownership of the new polygon and deletes the one held before, so pointers to the old
// outline end here.
void AITemplateCover::setObjectOutline(zarn::PlanePolygon* outline) { mOutline.reset(outline); }

// Builds a new polygon at the owner's current transformation. The caller owns it: IPICover puts
// the result straight into its own smart pointer. The owner must be set whenever the template has
// an outline.
zarn::PlanePolygon* AIObjectCover::getObjectOutline() const {
    const zarn::PlanePolygon* outline = source().getObjectOutline();
    if (outline == nullptr) {
        const std::string text = templateNameOf(mOwner) + " has no outline.";
        reportAIAssertion("Fendral/AIKnowledge/AIObjectCover", __LINE__, "polygon", text.c_str());
        return nullptr;
    }
    return outline->fromTransform(mOwner->getTransformation());
}

// Same as above for a transformation of the caller's choice, but a missing outline gives null
// without a report.
zarn::PlanePolygon* AIObjectCover::getObjectOutline(const zarn::Mat4& transform) const {
    const zarn::PlanePolygon* outline = source().getObjectOutline();
    return outline != nullptr ? outline->fromTransform(transform) : nullptr;
}

// Swaps whatever follows the last underscore for "a1.aim": "big_fort_m1" becomes
// "AIMeshes/big_fort_a1.aim". A name without an underscore is kept whole, so "fort" gives
// "AIMeshes/fort_a1.aim".
std::string AITemplateCover::planesFileOf(const std::string& meshFile) {
    const size_t underscore = meshFile.rfind('_');
    return "AIMeshes/" + (underscore == std::string::npos ? meshFile : meshFile.substr(0, underscore)) + "_a1.aim";
}

// Fills the template from the first object that has a geometry; later calls return at once.
// Without a geometry it reports and leaves the flag unset, so the next object gets a try.
void AITemplateCover::initFromObject(AIObject* object) {
    if (mInitiatedFromObject) return;
    mOutline.reset();
    zarn::world::IObject* world = object != nullptr ? object->getObject() : nullptr;
    zarn::geom::IGeometry* geometry = world != nullptr ? IAIEnvironment::firstGeometry(world) : nullptr;
    if (geometry == nullptr) {
        const std::string name =
            world != nullptr && world->getTemplate() != nullptr ? world->getTemplate()->getName() : std::string();
        reportAIAssertion(kTemplateCoverPath, __LINE__, "pGeometry", "");
        reportAIAssertion(kTemplateCoverPath, __LINE__, "pGeometry != __null", noValidGeometryText(name).c_str());
        return;
    }
    const zarn::LocalBoundingBox& box = geometry->getBoundingBox();
    const float volume = (box.max.x - box.min.x) * (box.max.y - box.min.y) * (box.max.z - box.min.z);
    zarn::BoundingBox corners;
    corners.initWithLocalBoundingBox(box);
    // The box is a local that ends with this call, so the polygon has to take what it needs from
    // it while being constructed.
    mOutline = std::make_unique<zarn::PlanePolygon>(&corners, world->getAbsoluteTransformation());
    mHeight = box.max.y - box.min.y;
    // -1 marks a cover value nobody has set; other values are kept. A 2 x 3 x 4 box has volume 24:
    // with armour of 100 hit points the value is 0.24, and without armour it is 2400000.
    if (coverValue == -1.0f) {
        const auto* armour = static_cast<const zarn::world::IArmor*>(
            world->queryComponent(zarn::world::IID_IArmor, zarn::world::IID_IArmor));
        coverValue = armour != nullptr ? volume / armour->getHitPoints() : volume * 100000.0f;
    }
    mPortals.clear();
    const zarn::geom::IPortalMesh* portals = zarn::world::getPortalMesh(world, nullptr);
    // The null test sits in the loop condition, so an object without a portal mesh simply ends up
    // with an empty list.
    for (unsigned i = 0; portals != nullptr && i < portals->getPortalCount(); ++i) {
        const CoverPortal shape = coverPortalOf(portals, i);
        // Initialised by position, so the order right, left, centre, normal must match the members
        // of PortalInfo.
        mPortals.push_back(PortalInfo{shape.right, shape.left, shape.centre, shape.normal});
    }
    readPathfindingPlanes(geometry);
    // Set last, after all the values are in place, since this flag is what stops a second fill.
    mInitiatedFromObject = true;
}

// The list is cleared first, so a missing loader, an empty mesh name or a failed read leaves the
// template with no planes and no report from here.
void AITemplateCover::readPathfindingPlanes(zarn::geom::IGeometry* geometry) {
    mPlanes.clear();
    const std::string meshFile = IAIMeshLoader::instance != nullptr && geometry != nullptr
                                     ? IAIMeshLoader::instance->getMeshFile(geometry)
                                     : std::string();
    std::vector<float> corners;
    if (meshFile.empty() || !readAIMeshFile(planesFileOf(meshFile), corners)) return;
    // Each plane is three corners of three floats, so kAIMeshFaceFloats must cover the nine values
    // read from k on. Leftover floats too few for a whole face are ignored.
    for (size_t k = 0; k + kAIMeshFaceFloats <= corners.size(); k += kAIMeshFaceFloats)
        mPlanes.push_back({zarn::Vec3(corners[k], corners[k + 1], corners[k + 2]),
                           zarn::Vec3(corners[k + 3], corners[k + 4], corners[k + 5]),
                           zarn::Vec3(corners[k + 6], corners[k + 7], corners[k + 8])});
}

// The one bounds check behind the four portal getters below; it reports an empty list and an index
// past the end differently. The pointer aims into mPortals and is good only until that list is
// refilled.
const AITemplateCover::PortalInfo* AITemplateCover::portalInfo(unsigned i) const {
    if (mPortals.empty()) {
        reportAIAssertion(kTemplateCoverPath, __LINE__, "m_portalInfo", "");
        return nullptr;
    }
    if (i >= mPortals.size()) {
        const std::string text = "portal " + std::to_string(i) + " of " + std::to_string(mPortals.size());
        reportAIAssertion(kTemplateCoverPath, __LINE__, "i < portalCount", text.c_str());
        return nullptr;
    }
    return &mPortals[i];
}

zarn::Vec3 AITemplateCover::getPortalCenter(unsigned i) const {
    const PortalInfo* info = portalInfo(i);
    return info != nullptr ? info->centre : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

zarn::Vec3 AITemplateCover::getPortalNormal(unsigned i) const {
    const PortalInfo* info = portalInfo(i);
    return info != nullptr ? info->normal : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

float AITemplateCover::getPortalXZExtentR(unsigned i) const {
    const PortalInfo* info = portalInfo(i);
    return info != nullptr ? info->right : 0.0f;
}

float AITemplateCover::getPortalXZExtentL(unsigned i) const {
    const PortalInfo* info = portalInfo(i);
    return info != nullptr ? info->left : 0.0f;
}

zarn::Vec3 AITemplateCover::getPathfindingPlaneCorner(int plane, int corner) const {
    // Both arguments are signed, so negatives are refused before the casts to size_t. A bad index
    // yields the origin without a report.
    if (plane < 0 || size_t(plane) >= mPlanes.size() || corner < 0 || corner > 2) return zarn::Vec3(0.0f, 0.0f, 0.0f);
    return mPlanes[size_t(plane)][size_t(corner)];
}

// The object's portal mesh for a vertex accessor; reported when there is none.
static const zarn::geom::IPortalMesh* reportedPortalMesh(const zarn::geom::IPortalMesh* portals) {
    if (portals == nullptr) reportAIAssertion(kObjectCoverPath, __LINE__, "portalMesh", "");
    return portals;
}

unsigned AIObjectCover::getPortalVertexCount(unsigned portal) const {
    const zarn::geom::IPortalMesh* portals = reportedPortalMesh(mesh());
    // Only a missing mesh is reported; a portal index past the end quietly gives 0.
    return portals != nullptr && portal < portals->getPortalCount() ? portals->getPortalVertexCount(portal) : 0u;
}

zarn::Vec3 AIObjectCover::getPortalVertex(unsigned portal, unsigned vertex) const {
    const zarn::geom::IPortalMesh* portals = reportedPortalMesh(mesh());
    // The order matters: the vertex count is asked only for a portal already known to exist.
    if (portals == nullptr || portal >= portals->getPortalCount() || vertex >= portals->getPortalVertexCount(portal))
        return zarn::Vec3(0.0f, 0.0f, 0.0f);
    return portals->getPortalVertex(portal, vertex);
}

const IAICoverPortals* AIObject::getCoverPortals() const {
    return dynamic_cast<const AIObjectCover*>(getPlugIn(AOKCover));
}

// Leaves out untouched when there is no mesh or no such portal, so the caller should not take old
// contents for a result.
void AIObjectCover::getPortal(unsigned portal, std::vector<zarn::Vec3>& out) const {
    const zarn::geom::IPortalMesh* portals = reportedPortalMesh(mesh());
    if (portals != nullptr && portal < portals->getPortalCount()) portals->getPortal(portal, out);
}

// ---- The information plug-in -------------------------------------------------------------------

IPICover::IPICover(Information* information) : InformationPlugIn(information) {
    Information* record = described();
    AIObject* object = record != nullptr ? record->getAIObject() : nullptr;
    if (object == nullptr) return;
    // Cover takes the plug-in's outline at the object's transformation; anything else falls back
    // to its current bounding box at the record's transformation.
    if (object->isCover()) {
        const auto* plugIn = dynamic_cast<const AIObjectCover*>(object->getPlugIn(AOKCover));
        if (plugIn == nullptr) {
            reportAIAssertion("AIKnowledge/IPICover", __LINE__, "pCover", "");
            return;
        }
        mOutline.reset(plugIn->getObjectOutline());
        return;
    }
    const auto* physical = dynamic_cast<const AIObjectPhysical*>(object->getPlugIn(AOKPhysical));
    const std::unique_ptr<zarn::BoundingBox> box = physical != nullptr ? physical->getCurrentBoundingBox() : nullptr;
    if (box != nullptr) mOutline = std::make_unique<zarn::PlanePolygon>(box.get(), record->getTransformation());
}

IPICover::~IPICover() = default;

// Null for a record without an AI object and for an object without a cover plug-in. The lookup is
// not cached, so the getters follow the object the record has now.
const AIObjectCover* IPICover::cover() const {
    Information* record = described();
    AIObject* object = record != nullptr ? record->getAIObject() : nullptr;
    return object != nullptr ? dynamic_cast<const AIObjectCover*>(object->getPlugIn(AOKCover)) : nullptr;
}

void IPICover::setTime(float time) {
    InformationPlugIn::setTime(time);
    // The old outline is freed before the lookup, so pointers to it end here and an object without
    // a cover plug-in is left with none.
    mOutline.reset();
    const AIObjectCover* plugIn = cover();
    if (plugIn != nullptr) mOutline.reset(plugIn->getObjectOutline());
}

void IPICover::setTime() { setTime(IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0f); }

const zarn::PlanePolygon* IPICover::getLocalOutline() const {
    const AIObjectCover* plugIn = cover();
    return plugIn != nullptr ? plugIn->getLocalObjectOutline() : nullptr;
}

// Asks the physical plug-in and not the cover plug-in, so objects that are no cover can have a
// volume too.
float IPICover::getVolume() const {
    Information* record = described();
    AIObject* object = record != nullptr ? record->getAIObject() : nullptr;
    const auto* physical =
        object != nullptr ? dynamic_cast<const AIObjectPhysical*>(object->getPlugIn(AOKPhysical)) : nullptr;
    return physical != nullptr ? physical->getVolume() : 0.0f;
}

float IPICover::getCoverValue() const { return cover() != nullptr ? cover()->getCoverValue() : 0.0f; }
float IPICover::getHeight() const { return cover() != nullptr ? cover()->getHeight() : 0.0f; }
float IPICover::getTransparency() const { return cover() != nullptr ? cover()->getTransparency() : 0.0f; }
int IPICover::getPathfindingPlaneCount() const { return cover() != nullptr ? cover()->getPathfindingPlaneCount() : 0; }

zarn::Vec3 IPICover::getPathfindingPlaneCorner(int plane, int corner) const {
    return cover() != nullptr ? cover()->getPathfindingPlaneCorner(plane, corner) : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

unsigned IPICover::getPortalCount() const { return cover() != nullptr ? cover()->getPortalCount() : 0u; }

unsigned IPICover::getPortalVertexCount(unsigned portal) const {
    return cover() != nullptr ? cover()->getPortalVertexCount(portal) : 0u;
}

zarn::Vec3 IPICover::getPortalVertex(unsigned portal, unsigned vertex) const {
    return cover() != nullptr ? cover()->getPortalVertex(portal, vertex) : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

void IPICover::getPortal(unsigned portal, std::vector<zarn::Vec3>& out) const {
    if (cover() != nullptr) cover()->getPortal(portal, out);
}

zarn::Vec3 IPICover::getPortalCenter(unsigned portal) const {
    return cover() != nullptr ? cover()->getPortalCenter(portal) : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

zarn::Vec3 IPICover::getPortalNormal(unsigned portal) const {
    return cover() != nullptr ? cover()->getPortalNormal(portal) : zarn::Vec3(0.0f, 0.0f, 0.0f);
}

float IPICover::getPortalXZExtentR(unsigned portal) const {
    return cover() != nullptr ? cover()->getPortalXZExtentR(portal) : 0.0f;
}

float IPICover::getPortalXZExtentL(unsigned portal) const {
    return cover() != nullptr ? cover()->getPortalXZExtentL(portal) : 0.0f;
}

// Must stay the same formula as the direction in coverPortalOf, since the right and left extents
// are measured along it. A normal of (0,0,-1) gives (-1,0,0), and a zero normal gives a zero
// direction.
zarn::Vec3 IPICover::getPortalExtentDirection(unsigned portal) const {
    const zarn::Vec3 n = getPortalNormal(portal);
    return zarn::Vec3(n.z, 0.0f, -n.x);
}

}  // namespace vosk::qv::ai
