/*
 * Gathers world objects, orders their geometry by distance from the camera and draws it with one
 * render view and one render context. Adding an object either draws its geometry at once or queues
 * it in one of two lists keyed by distance; draw then empties both lists. A normal frame goes
 * through drawVisible, which finds, updates and adds the objects with collision, then does the
 * same for those without, so both groups share the lists and are sorted together. The other entry
 * points fill the same lists without visual updates and also end in draw.
 */
#include "Engine/WorldObject/ObjectDrawer.h"

#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Profiler.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IRenderContext.h"
#include "Engine/Geom/TerrainBase.h"
#include "Engine/RendMisc/IRenderView.h"
#include "Engine/WorldObject/GameStatus.h"
#include "Engine/WorldObject/ICuller.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IWorldGame.h"
#include "Engine/WorldObject/TransformMath.h"

namespace vosk::zarn::world {

namespace {
// Mode 8 draws while the object is being added and mode 2 queues for the far-to-near pass; any
// other value lands in the near-to-far list.
constexpr int32_t kSortAtOnce = 8;
constexpr int32_t kSortBackToFront = 2;

// The visible objects; those with OFNoCulling are not culled.
class DrawVisiblePredicate : public ObjectFlagPredicator {
public:
    DrawVisiblePredicate() : ObjectFlagPredicator(OFIsVisible) {}
    bool performCulling(IObject* object) override { return (object->getFlags() & OFNoCulling) == 0; }
};

float distanceBetween(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return std::sqrt(d.dot(d));
}

// The objects of the mesh-only pass, kept between calls.
std::vector<IObject*>& selectedGeomObjects() {
    static std::vector<IObject*> objects;
    return objects;
}

// Gives the object's geometry, and then those of its children, the intensity.
void setIntensityObjectGeometry(IObject* object, float intensity, float time) {
    if (geom::IGeometry* g = object->getGeometry()) g->setIntensity(intensity, time);
    // The query serves only as a test here: its result is dropped and nothing is released. An
    // object that fails it still has its own geometry set, but its children are not walked.
    if (object->queryInterface(IID_IObject) == nullptr) return;
    for (IObject* child = object->getChild(); child; child = child->getNextSibling())
        setIntensityObjectGeometry(child, intensity, time);
}

int gameStatus() { return currentGame ? currentGame->getGameStatus() : 0; }
}  // namespace

ObjectDrawer::ObjectDrawer() { setRenderView(rend::renderView); }

ObjectDrawer::~ObjectDrawer() {
    // Passing null releases the reference each setter took.
    setRenderContext(nullptr);
    setRenderView(nullptr);
}

IBase* ObjectDrawer::create(uint32_t iid, IBase* outer) { return createInstanceOf<ObjectDrawer>(iid, outer); }

IBase* ObjectDrawer::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IObjectDrawer) return const_cast<ObjectDrawer*>(this);
    return nullptr;
}

void ObjectDrawer::setRenderView(rend::IRenderView* view) {
    // The new view is referenced before the old one is released, so setting the view already held
    // cannot drop its last reference in between.
    if (view) view->addRef();
    if (mRenderView) mRenderView->release();
    mRenderView = view;
}

void ObjectDrawer::setRenderContext(geom::IRenderContext* context) {
    if (context) context->addRef();
    if (mRenderContext) mRenderContext->release();
    mRenderContext = context;
}

// Without a render view the camera stands at the origin; draw reports the missing view.
Vec3 ObjectDrawer::cameraPosition() const {
    return mRenderView ? translationVectorOf(mRenderView->getTransformation()) : Vec3(0, 0, 0);
}

void ObjectDrawer::addObject(IObject* object) {
    geom::IGeometry* g = object->getGeometry();
    if (g == nullptr) return;
    // Components are brought up to date before the sort mode and the transformation are read, and
    // before an at-once draw. An object without geometry returns earlier and gets no update from
    // here.
    object->updateComponents();
    const int32_t mode = g->getSortMode();
    if (mode == kSortAtOnce) {
        g->draw(mRenderView, mRenderContext);
        return;
    }
    const float distance = distanceBetween(cameraPosition(), translationVectorOf(object->getAbsoluteTransformation()));
    (mode == kSortBackToFront ? mBackToFront : mFrontToBack).emplace(distance, RenderObject{object, g});
}

// Queues the object and its whole subtree, depth first. Each object is keyed by its own distance,
// so a child need not be drawn next to its parent.
void ObjectDrawer::addChilds(IObject* object) {
    addObject(object);
    if (object->queryInterface(IID_IObject) == nullptr) return;
    for (IObject* child = object->getChild(); child; child = child->getNextSibling()) addChilds(child);
}

void ObjectDrawer::draw() {
    if (mRenderView == nullptr)
        Debug::constdebug(DTAssert, "Engine/WorldObject/ObjectDrawer.cpp", __LINE__, "mRenderView != __null");
    // Near geometry goes first, then the other list is walked from its end. With distances 2, 5
    // and 9 in both lists the order is 2, 5, 9 and then 9, 5, 2.
    for (auto& [distance, entry] : mFrontToBack) entry.geometry->draw(mRenderView, mRenderContext);
    for (auto it = mBackToFront.rbegin(); it != mBackToFront.rend(); ++it)
        it->second.geometry->draw(mRenderView, mRenderContext);
    // Entries left here would be drawn again by the next call, with the distances and geometry
    // pointers of this one.
    mFrontToBack.clear();
    mBackToFront.clear();
}

void ObjectDrawer::visualUpdates(std::vector<IObject*>& objects, float time) {
    static unsigned int timer = Profiler::NoTimer;
    ScopedProfilerTimer section(timer, "ObjectDrawer_ObjectVisualUpdates");
    // While the game is paused only the first list after the pause began is updated.
    const bool paused = gameStatus() == qv::GSPaused;
    // The flag carries the state over from the previous call. Running leaves it true, so the first
    // paused call still runs and sets it false, and later paused calls return early. In
    // drawVisible the list without collision is therefore already skipped in the frame where the
    // pause is first seen.
    const bool run = !paused || sVisualUpdates;
    sVisualUpdates = !paused;
    if (!run) return;
    const Vec3 camera = cameraPosition();
    for (IObject* object : objects) {
        // Read once, so a flag changed by handleVisualUpdate does not affect the shadow test below
        // for this object.
        const uint32_t flags = object->getFlags();
        if (flags & OFHasVisualUpdate)
            object->handleVisualUpdate(time, distanceBetween(camera, Vec3(object->getAbsolutePosition())));
        // Only roots sample the terrain: the recursive call hands the root's intensity down, so a
        // whole hierarchy is lit by the value at the root's position.
        if ((flags & OFHasDynamicShadow) && object->getParent() == nullptr && geom::terrainBase) {
            static unsigned int terrainTimer = Profiler::NoTimer;
            ScopedProfilerTimer terrainSection(terrainTimer, "Terrain_get_intensity");
            Vec3 position(object->getAbsolutePosition());
            setIntensityObjectGeometry(object, geom::terrainBase->getIntensity(position), time);
        }
    }
}

void ObjectDrawer::findVisible(bool collision, std::vector<IObject*>& out) {
    static unsigned int timers[2] = {Profiler::NoTimer, Profiler::NoTimer};
    ScopedProfilerTimer section(timers[collision], collision ? "ObjectDrawer_GetObjectsFromGrid"
                                                             : "ObjectDrawer_GetNoCollisionObjectsFromGrid");
    // Cleared before the early return, so a caller never keeps objects from an earlier search.
    out.clear();
    // Without a view there is no frustum: nothing is found, and draw reports the missing view.
    if (mRenderView == nullptr || objectManager == nullptr) return;
    DrawVisiblePredicate visible;
    if (collision)
        objectManager->getObjectsFromGrid(mRenderView->getFrustum(), out, &visible, true, 0.0f);
    else
        objectManager->getNoCollisionObjectsFromGrid(mRenderView->getFrustum(), out, &visible, true, 0.0f);
}

void ObjectDrawer::addVisible(const std::vector<IObject*>& objects, bool collision) {
    static unsigned int timers[2] = {Profiler::NoTimer, Profiler::NoTimer};
    ScopedProfilerTimer section(timers[collision], collision ? "ObjectDrawer_DrawNonSortObjects"
                                                             : "ObjectDrawer_DrawNonSortNoCollisionObjects");
    // Children are not walked here, unlike in drawAll and drawSingle; only what the search
    // returned is added.
    for (IObject* object : objects) addObject(object);
}

void ObjectDrawer::drawSorted() {
    static unsigned int timer = Profiler::NoTimer;
    ScopedProfilerTimer section(timer, "ObjectDrawer_DrawSortedObjects");
    draw();
}

void ObjectDrawer::drawVisible(float time) {
    findVisible(true, mVisible);
    // Updates come before adding, because at-once geometry is drawn during addVisible and would
    // otherwise miss this frame's intensity.
    visualUpdates(mVisible, time);
    addVisible(mVisible, true);
    findVisible(false, mVisibleNoCollision);
    visualUpdates(mVisibleNoCollision, time);
    addVisible(mVisibleNoCollision, false);
    drawSorted();
}

void ObjectDrawer::addSelectedGeoms(const std::vector<IObject*>& objects) {
    for (IObject* object : objects) {
        geom::IGeometry* g = object->getGeometry();
        // The geometry must answer to at least one of the two mesh interfaces; other objects are
        // passed over but stay in the list.
        if (g && (g->queryInterface(geom::IID_IStandardMesh) || g->queryInterface(geom::IID_ITreeMesh)))
            addObject(object);
    }
}

void ObjectDrawer::drawVisibleSelectedGeoms(float) {
    std::vector<IObject*>& objects = selectedGeomObjects();
    findVisible(true, objects);
    addSelectedGeoms(objects);
    // The no-collision objects join the pass's list behind the others.
    std::vector<IObject*> more;
    // Needs its own vector, since findVisible clears the one it is given and would lose the first
    // group.
    findVisible(false, more);
    addSelectedGeoms(more);
    objects.insert(objects.end(), more.begin(), more.end());
    drawSorted();
}

void ObjectDrawer::drawAll() {
    if (objectManager) {
        // Takes the objects straight from the manager, with neither the visibility flag nor the
        // frustum tested.
        for (auto& [id, object] : objectManager->getAllObjectsFromGrid()) addChilds(object);
        for (auto& [id, object] : objectManager->getAllNoCollisionObjectsFromGrid()) addChilds(object);
    }
    draw();
}

void ObjectDrawer::drawSingle(IObject* object) {
    // A null object adds nothing, but draw still runs and flushes whatever is queued.
    if (object) addChilds(object);
    draw();
}

}  // namespace vosk::zarn::world
