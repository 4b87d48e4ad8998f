#include "WorldObjTemplQV/AreaObject.h"

#include <cmath>
#include <sstream>

#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObject/IObjectManager.h"

namespace vosk::zarn::world {

AreaObjectTemplate::AreaObjectTemplate() = default;

IObject* AreaObjectTemplate::createObject() const { return new AreaObject(this); }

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
    out << "ObjectTemplate.triggerRadius " << mTriggerRadius << "\n";
    for (const Vec2& p : mPoints) out << "ObjectTemplate.addLinePoint " << p.x << "/" << p.y << "\n";
    return writeScriptText(stream, out.str());
}

AreaObject::AreaObject(const AreaObjectTemplate* objectTemplate)
    : Bundle(objectTemplate), mAreaObjectTemplate(objectTemplate) {}

void AreaObject::addAbsolutePoint() {
    IObject* camera = objectManager != nullptr ? objectManager->getCamera() : nullptr;
    if (camera == nullptr || mAreaObjectTemplate == nullptr) return;
    const Pos3 at = camera->getAbsolutePosition();
    const Pos3& own = getAbsolutePosition();
    // The template manager owns its templates as changeable objects; the object holds its template
    // as const only because templates make objects through a const operation.
    const_cast<AreaObjectTemplate*>(mAreaObjectTemplate)->addLinePoint(Vec2(at.x - own.x, at.z - own.z));
    const IObjectTemplate* arrow =
        objectTemplateManager != nullptr ? objectTemplateManager->getTemplate("DirectionArrow") : nullptr;
    if (arrow == nullptr) return;
    IObject* marker = arrow->createObject();
    if (marker == nullptr) return;
    marker->init();
    marker->setAbsolutePosition(Pos3(at.x, own.y, at.z));
}

}  // namespace vosk::zarn::world
