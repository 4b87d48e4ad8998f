/*
 * Keeps the outline's corners together with a box that widens as corners and the radius arrive,
 * and runs the frame step that moves a sound along that outline. The step tests the camera against
 * the box first, then searches the edges, and last compares the nearest distance with the trigger
 * radius. The corners live in the template, so objects made from one template share them. The
 * radius has to be set before the corners for their margin in the box to take it into account.
 */
#include "WorldObjTemplQV/AreaObject.h"

#include <cmath>
#include <sstream>

#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn::world {

AreaObjectTemplate::AreaObjectTemplate() = default;

IObject* AreaObjectTemplate::createObject() const { return new AreaObject(this); }

// Both ends start at 0 and move outward alone, so the box keeps holding the object's own position.
// The flag marks the box's radius as stale, even when no end moved.
void AreaObjectTemplate::grow(const Vec3& position) {
    if (position.x < mBounds.min.x) mBounds.min.x = position.x;
    if (position.y < mBounds.min.y) mBounds.min.y = position.y;
    if (position.z < mBounds.min.z) mBounds.min.z = position.z;
    if (position.x > mBounds.max.x) mBounds.max.x = position.x;
    if (position.y > mBounds.max.y) mBounds.max.y = position.y;
    if (position.z > mBounds.max.z) mBounds.max.z = position.z;
    mBounds.radiusOutOfDate = true;
}

void AreaObjectTemplate::addLinePoint(const Vec2& point) {
    mPoints.push_back(point);
    // The radius stored at this moment sets the margin: with radius 5 the corner (-20, 30) grows
    // the box to x -30 and z 40.
    const float widen = 2.0f * mTriggerRadius;
    auto away = [widen](float v) { return v < 0.0f ? v - widen : v + widen; };
    grow(Vec3(away(point.x), 0.0f, away(point.y)));
}

void AreaObjectTemplate::setTriggerRadius(float radius) {
    mTriggerRadius = std::fabs(radius);
    const float widen = 2.0f * mTriggerRadius;
    grow(Vec3(widen, widen, widen));
    grow(Vec3(-widen, -widen, -widen));
}

bool AreaObjectTemplate::makeScript(io::IStream* stream) {
    if (!BundleTemplate::makeScript(stream)) return false;
    std::ostringstream out;
    // The radius goes out before the corners, so that a script read back in this order widens the
    // box for each corner by the radius written.
    out << "ObjectTemplate.triggerRadius " << mTriggerRadius << "\n";
    for (const Vec2& p : mPoints) out << "ObjectTemplate.addLinePoint " << p.x << "/" << p.y << "\n";
    return writeScriptText(stream, out.str());
}

AreaObject::AreaObject(const AreaObjectTemplate* objectTemplate)
    : Bundle(objectTemplate), mAreaObjectTemplate(objectTemplate) {
    updateFlags(OFHasFrameUpdate | OFHasUpdate | OFIsSaveable | OFIsInGrid | OFIsVisible, 0);
}

void AreaObject::init() {
    SimpleObject::init();
    if (mSound != nullptr) mSound->stop();
}

void AreaObject::handleFrameUpdate(float) {
    const AreaObjectTemplate* t = mAreaObjectTemplate;
    IObject* camera = objectManager != nullptr ? objectManager->getCamera() : nullptr;
    if (t == nullptr || camera == nullptr) return;
    const std::vector<Vec2>& points = t->getPoints();
    if (points.size() < 3) return;
    const Pos3& own = getAbsolutePosition();
    const Pos3& eye = camera->getAbsolutePosition();
    // The outline is flat: a Vec2 holds world x and z here, so its y is a z and the camera's
    // height plays no part.
    const Vec2 a(own.x, own.z), c(eye.x, eye.z);
    const Vec2 r = c - a;
    const LocalBoundingBox& box = t->getBoundingBox();
    const bool outside = r.x < box.min.x || r.x > box.max.x || 0.0f < box.min.y || 0.0f > box.max.y ||
                         r.y < box.min.z || r.y > box.max.z;
    // A camera outside the box skips the edge search, and mNearest keeps its earlier value.
    if (!outside) {
        float best = 6666666496.0f;
        Vec2 nearest = a + points[0];
        // The remainder closes the outline: with 4 corners, i = 4 gives the edge from corner 3
        // back to corner 0.
        for (size_t i = 1; i <= points.size(); ++i) {
            const Vec2 s = a + points[i - 1];
            const Vec2 e = a + points[i % points.size()];
            const Vec2 d = e - s;
            const float length = d.getMagnitude();
            Vec2 candidate = s;
            // A corner given twice makes an edge of no length: its start is the candidate.
            if (length > 0.0f) {
                const Vec2 u(d.x / length, d.y / length);
                // The camera projected onto the edge, clamped to its ends. For the edge (0, 0) to
                // (10, 0) and the camera at (4, 3), along is 4, the candidate (4, 0) and the
                // squared distance 9.
                const float along = u.dot(c - s);
                candidate = along < 0.0f ? s : along > length ? e : Vec2(s.x + u.x * along, s.y + u.y * along);
            }
            const float squared = (candidate - c).getMagnitudeSqr();
            if (squared < best) {
                best = squared;
                nearest = candidate;
            }
        }
        mNearest = Vec3(nearest.x, own.y, nearest.y);
        const float radius = t->getTriggerRadius();
        // Both sides are squares, which spares a root; a radius of 0 never triggers, since no
        // square lies below 0.
        if (best < radius * radius) {
            if (mSound != nullptr) {
                mSoundPlacement(3, 0) = nearest.x;
                mSoundPlacement(3, 1) = own.y;
                mSoundPlacement(3, 2) = nearest.y;
                mSound->setTransformation(mSoundPlacement);
                mSound->start();
            }
            // Returning here skips the stop below, which a camera outside the box and one too far
            // from the edges both reach.
            return;
        }
    }
    if (mSound != nullptr) mSound->stop();
}

void AreaObject::addAbsolutePoint() {
    IObject* camera = objectManager != nullptr ? objectManager->getCamera() : nullptr;
    if (camera == nullptr || mAreaObjectTemplate == nullptr) return;
    // The corner is kept relative: a camera at x 120 and an object at x 100 give 20. It goes into
    // the shared template, so the other objects of that template get it too.
    const Pos3 at = camera->getAbsolutePosition();
    const Pos3& own = getAbsolutePosition();
    // The template manager owns its templates as changeable objects; the object holds its template
    // as const only because templates make objects through a const operation.
    const_cast<AreaObjectTemplate*>(mAreaObjectTemplate)->addLinePoint(Vec2(at.x - own.x, at.z - own.z));
    const IObjectTemplate* arrow =
        objectTemplateManager != nullptr ? objectTemplateManager->getTemplate("DirectionArrow") : nullptr;
    // The corner is already stored at this point; without the marker's template just the arrow is
    // left out.
    if (arrow == nullptr) return;
    IObject* marker = arrow->createObject();
    if (marker == nullptr) return;
    marker->init();
    marker->setAbsolutePosition(Pos3(at.x, own.y, at.z));
}

}  // namespace vosk::zarn::world
