// Mesh particle templates' setters, geometry lookup and script form, and the particles' making,
// steps and end.
#include "Engine/WorldObjTemplFx/Particle.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/WorldObjTemplFx/EffectScriptLines.h"
#include "Engine/WorldObjTemplFx/EmitterTemplate.h"
#include "Engine/WorldObject/IPhysics.h"
#include "Engine/WorldPhysics/PhysicsVariants.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

namespace {

// A distribution is written unless it is of kind CRD_NONE with the default first value; its second
// value and its flag do not count.
void writeParticleDistribution(std::ostream& out, const char* name, const RandomDistribution& value, float first) {
    if (value.getKind() != CRD_NONE || value.getFirst() != first) effect_script::writeLine(out, name, value);
}

// A curve's value at a place of the life: `index` (0 to 99) and the fraction towards the next point.
// Worked in double: a particle stepped by tenths of its life reads each tenth's point exactly.
double particleCurveAt(const OverTimeDistribution& curve, int index, double fraction) {
    return (1.0 - fraction) * double(curve.getSample(index)) + fraction * double(curve.getSample(index + 1));
}

}  // namespace

// ---- Template -------------------------------------------------------------------------------------

ParticleTemplate::ParticleTemplate() { updateFlags(OTFPreCacheObject, 0); }

ParticleTemplate::~ParticleTemplate() {
    if (mGeometryTemplate != nullptr) mGeometryTemplate->release();
}

int32_t ParticleTemplate::release() {
    const int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

void* ParticleTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_ParticleTemplate ? this : ObjectTemplate::queryImplementation(classId);
}

void ParticleTemplate::setTimeToLive(ContRandDist kind, float first, float second, bool) {
    mTimeToLive = clippedDistribution(kind, first, second);
}

void ParticleTemplate::setSize(ContRandDist kind, float first, float second, bool) {
    mSize = clippedDistribution(kind, first, second);
}

// The template is kept with a reference of its own: the geometry templates can all be deleted (by
// the geometry template manager's deleteAll) while this template still makes particles.
geom::IGeometryTemplate* ParticleTemplate::findGeometryTemplate() const {
    if (mGeometryTemplate == nullptr && !mGeometryName.empty() && geom::geometryTemplateManager != nullptr) {
        mGeometryTemplate = geom::geometryTemplateManager->getTemplate(mGeometryName);
        if (mGeometryTemplate != nullptr) mGeometryTemplate->addRef();
    }
    return mGeometryTemplate;
}

bool ParticleTemplate::makeScript(io::IStream* stream) {
    using effect_script::writeIfMarked;
    using effect_script::writeLine;
    if (!ObjectTemplate::makeScript(stream)) return false;
    std::ostringstream out;
    if (!mGeometryName.empty()) writeLine(out, "geometry", mGeometryName);
    effect_script::writeSwitch(out, "hasCollisionPhysics", mHasCollisionPhysics);
    writeParticleDistribution(out, "timeToLive", mTimeToLive, 10.0f);
    writeParticleDistribution(out, "size", mSize, 1.0f);
    writeParticleDistribution(out, "gravityModifier", mGravityModifier, 1.0f);
    writeParticleDistribution(out, "drag", mDrag, 0.0f);
    if (mSizeModifier.x != 0.0f || mSizeModifier.y != 0.0f || mSizeModifier.z != 0.0f)
        writeLine(out, "sizeModifier", ConsoleType<Vec3>::format(mSizeModifier));
    writeIfMarked(out, "sizeOverTime", mSizeOverTime);
    writeIfMarked(out, "gravityModifierOverTime", mGravityModifierOverTime);
    writeIfMarked(out, "dragOverTime", mDragOverTime);
    writeIfMarked(out, "alphaOverTime", mAlphaOverTime);
    return writeScriptText(stream, out.str());
}

// ---- Particles ------------------------------------------------------------------------------------

uint8_t particleAlphaByte(double value) {
    const double product = std::trunc(value * 255.0);
    if (!std::isfinite(product)) return 0;
    double low = std::fmod(product, 256.0);
    if (low < 0.0) low += 256.0;
    return static_cast<uint8_t>(low);
}

Particle::Particle(const ParticleTemplate* objectTemplate) : PlayerObject(objectTemplate) {
    ++mNoParticlesDebug;
    mTimeToLive = objectTemplate->getTimeToLive().draw();
    mSize = objectTemplate->getSize().draw();
    mGravityModifier = objectTemplate->getGravityModifier().draw();
    mDrag = objectTemplate->getDrag().draw();
    updateFlags(OFHasUpdate | OFIsDynamic, 0);

    // The particle keeps the node's first reference besides the component's.
    auto* node = new PointPhysicsNode();
    node->setCompositeObject(this);
    setComponent(IID_IPhysicsNode, node);
    node->setDrag(mDrag);
    if (physicsNodeManager != nullptr)
        physicsNodeManager->addPhysicsNode(node);
    else
        streamError() << "No physicsNodeManager allocated.";

    // Particles take no part in collision, whatever their template says.
    updateFlags(0, OFHasCollision);
    makeGeometry(*objectTemplate);
}

void Particle::makeGeometry(const ParticleTemplate& t) {
    if (t.getGeometryTemplate() == nullptr && t.getGeometry().empty()) return;
    geom::IGeometryTemplate* geometryTemplate = t.findGeometryTemplate();
    if (geometryTemplate == nullptr) {
        streamWarning() << "Couldn't create geometry \"" << t.getGeometry() << "\" when creating object of template \""
                        << t.getName() << "\"";
        return;
    }
    if (geom::IGeometry* geometry = geometryTemplate->createGeometry()) {
        // The component holds the only reference.
        setComponent(geom::IID_IGeometry, geometry);
        geometry->release();
    }
}

Particle::~Particle() {
    --mNoParticlesDebug;
    if (IPhysicsNode* node = getPhysicsNode()) {
        if (physicsNodeManager != nullptr) physicsNodeManager->removePhysicsNode(node);
        // Held past the detaching, which drops the component's reference: the first is ours.
        setComponent(IID_IPhysicsNode, nullptr);
        node->release();
    }
}

const ParticleTemplate* Particle::particleTemplate() const {
    IObjectTemplate* t = getTemplate();
    return t != nullptr ? static_cast<const ParticleTemplate*>(t->queryImplementation(CID_ParticleTemplate)) : nullptr;
}

void Particle::handleUpdate(float dt, unsigned int) {
    const ParticleTemplate* t = particleTemplate();
    if (t != nullptr) {
        // The curves have the points 0 to 100: a life of 0 or less (or an age past it, after the
        // particle was destroyed) is read at the nearer end.
        double percent = 100.0 * (double(mAge) / double(mTimeToLive));
        if (!(percent > 0.0)) percent = 0.0;
        if (percent > 100.0) percent = 100.0;
        const int index = std::min(static_cast<int>(percent), OverTimeDistribution::kSamples - 2);
        const double fraction = percent - double(index);

        if (IPhysicsNode* node = getPhysicsNode()) {
            node->setGravityModifier(
                float(particleCurveAt(t->getGravityModifierOverTime(), index, fraction) * double(mGravityModifier)));
            node->setDrag(float(particleCurveAt(t->getDragOverTime(), index, fraction) * double(mDrag)));
        }

        if ((mFlags & OFHasSimplePhysics) == 0) {
            const Vec3& modifier = t->getSizeModifier();
            if (modifier.x != 0.0f || modifier.y != 0.0f || modifier.z != 0.0f) {
                const float size = float(particleCurveAt(t->getSizeOverTime(), index, fraction) * double(mSize));
                if (mScaleable == nullptr)
                    mScaleable =
                        static_cast<geom::IScaleable*>(queryComponent(geom::IID_IGeometry, geom::IID_IScaleable));
                if (mScaleable != nullptr) {
                    Vec3 scale(1.0f, 1.0f, 1.0f);
                    if (modifier.x > 0.0f) scale.x = size * modifier.x;
                    if (modifier.y > 0.0f) scale.y = size * modifier.y;
                    if (modifier.z > 0.0f) scale.z = size * modifier.z;
                    mScaleable->setScale(scale);
                }
            }
            const OverTimeDistribution& alphaCurve = t->getAlphaOverTime();
            if (alphaCurve.isUsed(0)) {
                const uint8_t alpha = particleAlphaByte(particleCurveAt(alphaCurve, index, fraction));
                if (alpha != 255 && getGeometry() != nullptr) {
                    if (auto* mesh = static_cast<geom::IStandardMesh*>(
                            queryComponent(geom::IID_IGeometry, geom::IID_IStandardMesh)))
                        mesh->setAlpha(alpha);
                }
            }
        }
    }
    mAge += dt;
    if (!(mAge < mTimeToLive)) destroy();
}

}  // namespace vosk::zarn::world
