#include "Engine/GeomBase/SkidMark.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/Core/Debug.h"
#include "Engine/RendMisc/RenderBlocks.h"

namespace vosk::zarn::geom {

namespace {

constexpr const char* kSkidMarkSource = "Engine/GeomBase/SkidMark";
constexpr float kLift = 0.03f;

// The low eight bits of the value rounded towards zero; 0 when it is not a number or beyond int.
uint32_t lowByte(float value) {
    const double t = std::trunc(double(value));
    if (!(std::fabs(t) < 2147483648.0)) return 0;
    return uint32_t(int32_t(t)) & 0xFFu;
}

bool validMaterial(int64_t material, const char* what) {
    if (material >= 0 && material < int64_t(kSkidMaterials)) return true;
    streamWarning() << "SkidMark: " << what << " refused: material " << material << " is outside 0 to "
                    << (kSkidMaterials - 1);
    return false;
}

Vec3 horizontalDirection(const Vec3& v) { return normalisedByEngineRule(Vec3(v.x, 0.0f, v.z)); }

// Writes into v0 its binormal, tangent and normal from the strip direction (v1) and the cross
// direction (v2); the left edge takes the normal S x T, the right edge T x S.
void createBasisVectors(SkidVertex& v0, const SkidVertex& v1, const SkidVertex& v2, bool left) {
    const Vec3 t = v1.position - v0.position;
    const Vec3 s = v2.position - v0.position;
    const Vec3 n = left ? crossProduct(s, t) : crossProduct(t, s);
    const Vec3 b = crossProduct(t, n);
    v0.binormal = normalisedByEngineRule(b);
    v0.tangent = normalisedByEngineRule(t);
    v0.normal = normalisedByEngineRule(n);
}

void setAt(SkidVertexList& list, size_t index, const SkidVertex& vertex) {
    if (index < list.size())
        list[index] = vertex;
    else
        list.push_back(vertex);
}

void putFloat(unsigned char*& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) *out++ = static_cast<unsigned char>(bits >> (8 * i));
}
void putUint(unsigned char*& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) *out++ = static_cast<unsigned char>(value >> (8 * i));
}
void putVec3(unsigned char*& out, const Vec3& v) {
    putFloat(out, v.x);
    putFloat(out, v.y);
    putFloat(out, v.z);
}

}  // namespace

void SkidVertex::store(unsigned char* out) const {
    putVec3(out, position);
    putUint(out, color);
    putFloat(out, u);
    putFloat(out, v);
    putVec3(out, binormal);
    putVec3(out, tangent);
    putVec3(out, normal);
}

uint32_t packSkidColor(float intensity, float clamp, const Vec3& color) {
    const float i = std::min(intensity, clamp);
    return (lowByte(i * 255.0f) << 24) | (lowByte(color.x * 255.0f) << 16) | (lowByte(color.y * 255.0f) << 8) |
           lowByte(color.z * 255.0f);
}

// ---- Template -------------------------------------------------------------------------------------

IBase* SkidMarkTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<SkidMarkTemplate>(iid, outer); }

SkidMarkTemplate::SkidMarkTemplate() {
    std::fill(std::begin(mExtraWidths), std::end(mExtraWidths), 0.0f);
    std::fill(std::begin(mIntensityClamps), std::end(mIntensityClamps), 1.0f);
    std::fill(std::begin(mColors), std::end(mColors), Vec3(1.0f, 1.0f, 1.0f));
    printStub("needed?", kSkidMarkSource, 71);
}

SkidMarkTemplate::~SkidMarkTemplate() {
    mRing.clear();
    if (mDynamicVertexBlock != nullptr) mDynamicVertexBlock->release();
    mSkidMarks.clear();
}

IBase* SkidMarkTemplate::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IPersist || iid == IID_IGeometryTemplate || iid == IID_ISkidMarkTemplate)
        return static_cast<IGeometryTemplate*>(const_cast<SkidMarkTemplate*>(this));
    return nullptr;
}

IGeometry* SkidMarkTemplate::createGeometry() {
    if (mRing.empty()) {
        streamWarning() << "SkidMark template \"" << mName
                        << "\": no skid mark can be made before the number of skid marks is set";
        return nullptr;
    }
    auto* mark = new SkidMark(*this);
    mSkidMarks.push_back(mark);
    return mark;
}

void SkidMarkTemplate::remove(SkidMark* mark) { mSkidMarks.remove(mark); }

float SkidMarkTemplate::getPatchSize() const { return std::sqrt(mPatchSizeSqr); }

void SkidMarkTemplate::setMaterialSkidMarkExtraWidth(uint32_t material, float width) {
    if (validMaterial(material, "extra width")) mExtraWidths[material] = width;
}
void SkidMarkTemplate::setIntensityClamp(uint32_t material, float clamp) {
    if (validMaterial(material, "intensity clamp")) mIntensityClamps[material] = clamp;
}
void SkidMarkTemplate::setColor(uint32_t material, const Vec3& color) {
    if (validMaterial(material, "colour")) mColors[material] = color;
}

void SkidMarkTemplate::setNumSkidMarks(uint32_t count) {
    for (size_t i = count; i < mRingHolders.size(); ++i)
        if (mRingHolders[i] != nullptr) mRingHolders[i]->detach();
    mNumSkidMarks = count;
    mRing.resize(count);
    mRingHolders.resize(count, nullptr);
    const size_t room = 2 * size_t(mNumPatches) + 2;
    for (auto& list : mRing) {
        if (list == nullptr) list = std::make_unique<SkidVertexList>();
        list->clear();
        list->reserve(room);
    }
    if (count == 0 || mNextVertexMemory >= count) mNextVertexMemory = 0;
}

SkidVertexList* SkidMarkTemplate::getVertexMemory(SkidMark* holder) {
    if (mRing.empty()) return nullptr;
    const uint32_t slot = mNextVertexMemory % uint32_t(mRing.size());
    if (mRingHolders[slot] != nullptr && mRingHolders[slot] != holder) mRingHolders[slot]->detach();
    mRingHolders[slot] = holder;
    SkidVertexList* list = mRing[slot].get();
    list->clear();
    mNextVertexMemory = (slot + 1) % uint32_t(mRing.size());
    return list;
}

void SkidMarkTemplate::forgetHolder(SkidMark* holder) {
    std::replace(mRingHolders.begin(), mRingHolders.end(), holder, static_cast<SkidMark*>(nullptr));
}

void SkidMarkTemplate::setDynamicVertexBlock(rend::IVertexBlock* block) {
    if (block != nullptr) block->addRef();
    if (mDynamicVertexBlock != nullptr) mDynamicVertexBlock->release();
    mDynamicVertexBlock = block;
}

// ---- Skid marks -----------------------------------------------------------------------------------

SkidMark::SkidMark(SkidMarkTemplate& owner) : mTemplate(&owner) {
    owner.addRef();
    mBoundingBox =
        LocalBoundingBox(Vec3(9999999.0f, 9999999.0f, 9999999.0f), Vec3(-9999999.0f, -9999999.0f, -9999999.0f));
    mBoundingBox.calcRadius();
    mBoundingBox.min = Vec3(-25.0f, -5.0f, -25.0f);
    mBoundingBox.max = Vec3(25.0f, 5.0f, 25.0f);
    mBoundingBox.radiusOutOfDate = true;
    mVertices = owner.getVertexMemory(this);
}

SkidMark::~SkidMark() {
    mTemplate->forgetHolder(this);
    mTemplate->remove(this);
    mTemplate->release();
}

IBase* SkidMark::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IRenderable || iid == IID_IGeometry || iid == IID_ISkidMark)
        return static_cast<IGeometry*>(const_cast<SkidMark*>(this));
    return nullptr;
}

float SkidMark::getRadius() {
    mBoundingBox.calcRadius();
    return mBoundingBox.radius;
}

void SkidMark::detach() {
    mVertices = nullptr;
    mVertexCount = 0;
    mBegun = false;
}

void SkidMark::extendBox(const Vec3& p) {
    mBoundingBox.min =
        Vec3(std::min(mBoundingBox.min.x, p.x), std::min(mBoundingBox.min.y, p.y), std::min(mBoundingBox.min.z, p.z));
    mBoundingBox.max =
        Vec3(std::max(mBoundingBox.max.x, p.x), std::max(mBoundingBox.max.y, p.y), std::max(mBoundingBox.max.z, p.z));
    mBoundingBox.radiusOutOfDate = true;
}

void SkidMark::storePair(const SkidVertex& left, const SkidVertex& right) {
    setAt(*mVertices, mVertexCount, left);
    setAt(*mVertices, mVertexCount + 1, right);
    extendBox(left.position);
    extendBox(right.position);
}

bool SkidMark::updateDataBegin(const Vec3& origin, const Vec3& left, const Vec3& right, int material, float intensity) {
    if (mVertices == nullptr || !validMaterial(material, "strip start")) return false;
    SkidMarkTemplate& t = *mTemplate;
    const Vec3 l = left - origin, r = right - origin;
    const Vec3 d = horizontalDirection(r - l);
    const float w = t.getExtraWidth(uint32_t(material));
    const uint32_t color = packSkidColor(intensity, t.getIntensityClamp(uint32_t(material)), t.getColor(material));
    SkidVertex a, b;
    a.position = Vec3(l.x - d.x * w, l.y + kLift, l.z - d.z * w);
    b.position = Vec3(r.x + d.x * w, r.y + kLift, r.z + d.z * w);
    a.color = b.color = color;
    t.setTextureColumnWidth(0.03125f);
    a.u = float(material) * 0.03125f;
    b.u = a.u + 0.03125f;
    mLastMaterial = material;
    mVertexCount += 2;
    mVertices->push_back(a);
    mVertices->push_back(b);
    extendBox(a.position);
    extendBox(b.position);
    mBegun = true;
    return true;
}

bool SkidMark::updateDataContinous(const Vec3& origin, const Vec3& left, const Vec3& right, int material,
                                   float intensity) {
    if (mVertices == nullptr || !mBegun || mVertexCount < 2 || !validMaterial(material, "strip continuation"))
        return false;
    SkidMarkTemplate& t = *mTemplate;
    SkidVertexList& list = *mVertices;
    const size_t p = mVertexCount - 2, q = mVertexCount - 1;
    const Vec3 l = left - origin;
    const Vec3 delta = l - list[p].position;
    const float d2 = delta.getMagnitudeSqr();
    if (list.size() / 2 - 1 >= t.getNumPatches()) return false;

    bool commit = true;
    if (d2 < t.getPatchSizeSqr() && intensity != 0.0f) {
        if (d2 < 0.01f) return true;
        commit = false;
    }
    const uint32_t color = packSkidColor(intensity, t.getIntensityClamp(uint32_t(material)), t.getColor(material));
    SkidVertex nl, nr;
    nl.position = Vec3(l.x, l.y + kLift, l.z);
    nr.position = (right - origin) + Vec3(0.0f, kLift, 0.0f);
    createBasisVectors(list[p], nl, list[q], true);
    createBasisVectors(list[q], nr, nl, false);
    nl.binormal = list[p].binormal;
    nl.tangent = list[p].tangent;
    nl.normal = list[p].normal;
    nr.binormal = list[q].binormal;
    nr.tangent = list[q].tangent;
    nr.normal = list[q].normal;
    nl.color = nr.color = color;

    const Vec3 e = list[q].position - list[p].position;
    const float along = delta.dot(e);
    const Vec3 across(delta.x - e.x * along, delta.y - e.y * along, delta.z - e.z * along);
    const float columnWidth = t.getTextureColumnWidth();
    nl.v = nr.v = std::sqrt(across.getMagnitudeSqr()) / std::sqrt(e.getMagnitudeSqr()) * 0.5f + list[p].v;
    nl.u = float(material) * columnWidth;
    nr.u = nl.u + columnWidth;

    const Vec3 eh = horizontalDirection(e);
    const float w = t.getExtraWidth(uint32_t(material));
    list[p].position.x -= eh.x * w;
    list[p].position.z -= eh.z * w;
    list[q].position.x += eh.x * w;
    list[q].position.z += eh.z * w;

    if (material != mLastMaterial) {
        SkidVertex oldLeft = nl, oldRight = nr;
        oldLeft.u = float(mLastMaterial) * columnWidth;
        oldRight.u = oldLeft.u + columnWidth;
        storePair(oldLeft, oldRight);
        mVertexCount += 2;
        commit = true;
    }
    mLastMaterial = material;
    storePair(nl, nr);
    if (commit) mVertexCount += 2;
    return true;
}

void SkidMark::fillDynamicVertexBlock() {
    rend::IVertexBlock* block = mTemplate->getDynamicVertexBlock();
    if (block == nullptr || mVertices == nullptr) return;
    const uint64_t bytes = uint64_t(mVertices->size()) * SkidVertex::kStoredSize;
    void* target = nullptr;
    if (bytes > 0xFFFFFFFFu || !block->lock(&target, 0, static_cast<unsigned int>(bytes)) || target == nullptr) {
        streamWarning() << "Failed to lock dynamic skidmark vertex block.";
        return;
    }
    auto* out = static_cast<unsigned char*>(target);
    for (const SkidVertex& vertex : *mVertices) {
        vertex.store(out);
        out += SkidVertex::kStoredSize;
    }
    if (!block->unlock(true)) streamWarning() << "Failed to unlock dynamic skidmark vertex block.";
}

}  // namespace vosk::zarn::geom
