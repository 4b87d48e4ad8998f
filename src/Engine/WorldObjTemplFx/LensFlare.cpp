// Lens flare templates with their sprite records, lens flare objects with their geometry, and the
// lens flare database.
#include "Engine/WorldObjTemplFx/LensFlare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/WorldObjTemplFx/LensFlareTemplate.h"
#include "Engine/WorldObject/ObjectMemory.h"

namespace vosk::zarn::world {

namespace {

// Carries lens flares from a template's sprite counts to finished quads. A template turns its
// flare and corona counts into records, flares first; a lens flare made from it borrows those
// records, owns a geometry with four vertices a sprite, and stays registered with gLensFlareDB
// until it is destroyed. LensFlare::update writes the records' current values into the vertices,
// while the database walks the registered objects and hands each enabled one's geometry the player
// index. The records are shared by the template's objects, so what one object writes into a record
// the others see.
const char* const kLensFlareSource = "Engine/WorldObjTemplFx/LensFlare";
const char* const kLensFlareTemplateSource = "Engine/WorldObjTemplFx/LensFlareTemplate";

// Half the side of a sprite of size 1.
constexpr float kSpriteHalfExtent = 25.0f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kMaxFlareAngle = 1000.0f;

}  // namespace

// ---- Records -------------------------------------------------------------------------------------

void Flare::setPosFactor(const Vec2& p, float hx, float hy) {
    // Each axis gives 1 at hx or hy and falls to 0 at 0 and at twice that; the smaller axis wins.
    // With hx 400, x 200 gives 0.5 and x 600 gives 1 - 200 / 400 = 0.5. Points further out are
    // raised to 0. hx and hy are divisors and must not be 0.
    const float tx = p.x < hx ? p.x / hx : 1.0f - (p.x - hx) / hx;
    const float ty = p.y < hy ? p.y / hy : 1.0f - (p.y - hy) / hy;
    m_posFactor = std::min(std::max(tx, 0.0f), std::max(ty, 0.0f));
}

// ---- Templates -----------------------------------------------------------------------------------

IBase* LensFlareTemplate::create(uint32_t iid, IBase* outer) { return createInstanceOf<LensFlareTemplate>(iid, outer); }

// Lens flares hold plain pointers to these records, so the pointers are good only while the
// template lives.
LensFlareTemplate::~LensFlareTemplate() { m_flareParts.clear(); }

void* LensFlareTemplate::queryImplementation(uint32_t classId) {
    return classId == CID_LensFlareTemplate || classId == CID_SimpleObjectTemplate || classId == CID_ObjectTemplate
               ? this
               : nullptr;
}

static const zarn::world::WorldObjectBlockReservation sLensFlareBlock(sizeof(LensFlare));

IObject* LensFlareTemplate::createObject() const { return new LensFlare(this); }

bool LensFlareTemplate::makeScript(io::IStream*) {
    streamWarning() << "Lensflare makescript not supported!";
    return false;
}

void LensFlareTemplate::setLensFlareCount(int32_t count) {
    if (count > 20)
        Debug::constdebug(DTAssert, kLensFlareTemplateSource, __LINE__, "n<=20") << "Only 20 flares is allowed!!!!";
    // The first count other than 0 stays: 5 followed by 8 leaves 5.
    if (m_numFlares == 0) m_numFlares = count;
}

void LensFlareTemplate::setCoronaCount(int32_t count) {
    // The first positive count stays; 0 or a negative one can still be replaced.
    if (m_numCoronas <= 0) m_numCoronas = count;
}

// Needs the counts set first. With 3 flares and 2 coronas, records 0 to 2 are flares and 3 to 4
// coronas. A further call appends behind the records already there, which is why the limit is
// tested against the old size plus the new total.
void LensFlareTemplate::initLensFlares() {
    if (m_numFlares == 0 && m_numCoronas == 0) return;
    // Summed in 64 bits so that two large counts cannot overflow before the limit is tested.
    const int64_t total = int64_t(m_numFlares) + int64_t(m_numCoronas);
    if (total > 0 && int64_t(m_flareParts.size()) + total > MaxSpriteRecords) {
        streamWarning() << "ObjectTemplate.initLensFlares: " << getName() << " would hold "
                        << int64_t(m_flareParts.size()) + total << " sprite records, more than " << MaxSpriteRecords
                        << "; none made";
        return;
    }
    // Overwrites a scale distance set before this call.
    m_flareScaleDistance = 15.0f;
    m_totSprites = int32_t(total);
    for (int32_t i = 0; i < m_totSprites; ++i) setUpTempPart(i, m_totSprites);
}

void LensFlareTemplate::setUpTempPart(int32_t index, int32_t) {
    auto record = std::make_unique<Flare>();
    record->m_name = "flare" + std::to_string(index);
    if (index >= m_numFlares) record->m_flags |= Flare::IsCorona;
    m_flareParts.push_back(std::move(record));
}

Flare* LensFlareTemplate::getFlarePart(int32_t position) const {
    // Tested before stepping, because advancing an iterator past the end is undefined.
    if (position < 0 || size_t(position) >= m_flareParts.size()) return nullptr;
    auto it = m_flareParts.begin();
    std::advance(it, position);
    return it->get();
}

Flare* LensFlareTemplate::flare(int32_t index) const {
    return index >= 0 && index < m_numFlares ? getFlarePart(index) : nullptr;
}

// Coronas lie behind the flares, so with 3 flares corona 1 is record 4.
Flare* LensFlareTemplate::corona(int32_t index) const {
    return index >= 0 && index < m_numCoronas ? getFlarePart(int32_t(int64_t(m_numFlares) + index)) : nullptr;
}

// ---- Objects -------------------------------------------------------------------------------------

uint32_t packFlareColour(const Vec4& colour) {
    // Truncated toward zero; the low 8 bits of the integer (a channel out of the int range counts
    // as 0).
    auto channel = [](float value) -> uint32_t {
        // Written as a negated range test so that NaN, which fails both comparisons, also gives 0.
        if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
        // Goes through a signed integer because converting a negative float straight to unsigned
        // is undefined. 255.9 gives 255, 256 wraps to 0 and -1 gives 255.
        return uint32_t(int64_t(value)) & 0xFFu;
    };
    return channel(colour.w) << 24 | channel(colour.x) << 16 | channel(colour.y) << 8 | channel(colour.z);
}

LensFlare::LensFlare(const LensFlareTemplate* objectTemplate) : SimpleObject(objectTemplate) {
    clear();
    if (objectTemplate == nullptr || objectTemplate->getFlareParts().empty()) return;
    m_enable = objectTemplate->getEnable();
    m_isSun = objectTemplate->getIsSun();
    updateFlags(OFHasUpdate, 0);
    // The order matters from here: the geometry sizes its vertices from the sprite total set here,
    // and registration reads the geometry to note the sun's.
    setUpNumFlares(objectTemplate);
    m_geometry = new (std::nothrow) LensFlareGeom(*this);
    if (m_geometry == nullptr) Debug::constdebug(DTAssert, kLensFlareSource, __LINE__, "m_geometry!=__null");
    gLensFlareDB.addLensFlareObject(this);
}

LensFlare::~LensFlare() {
    // Must come before the geometry is let go, since the database compares its sun geometry with
    // this object's. It does nothing for an object that was not registered.
    gLensFlareDB.removeLensFlareObject(this);
    if (m_geometry != nullptr) m_geometry->release();
    m_geometry = nullptr;
    m_flares.clear();
}

void LensFlare::clear() {
    m_flares.clear();
    m_numFlares = 0;
}

void LensFlare::setUpNumFlares(const LensFlareTemplate* objectTemplate) {
    const int32_t records = int32_t(objectTemplate->getFlareParts().size());
    const int64_t wanted = int64_t(objectTemplate->getNumFlares()) + int64_t(objectTemplate->getNumCoronas());
    // Limits the sprites to the records that exist: 3 flares and 2 coronas with only 4 records
    // give 4 sprites, 3 of them flares.
    m_totSprites = int32_t(std::clamp<int64_t>(wanted, 0, records));
    m_numFlares = std::min(objectTemplate->getNumFlares(), m_totSprites);
    for (int32_t i = 0; i < m_totSprites; ++i) setUpFlare(objectTemplate, i);
}

void LensFlare::setUpFlare(const LensFlareTemplate* objectTemplate, int32_t i) {
    Flare* record = objectTemplate->getFlarePart(i);
    if (record == nullptr) return;
    // The record is the template's own, so index and owner are those of the lens flare that took
    // it last.
    record->m_index = i;
    record->m_owner = this;
    m_flares.push_back(record);
}

void LensFlare::update() {
    updateScreenPos();
    int32_t i = 0;
    for (; i < m_numFlares; ++i) buildFlare(i);
    for (; i < m_totSprites; ++i) buildFlare(i);
}

// Worked out anew at each call, whereas the database asks only at registration.
bool LensFlare::isSunlike() const { return m_isSun || equalsIgnoreCase(getName(), "sun"); }

void LensFlare::buildFlare(int32_t i) {
    if (m_geometry == nullptr || i < 0 || size_t(i) >= m_flares.size()) return;
    std::vector<LensFlareVertex>& vertices = m_geometry->getVertices();
    // The vertices are sized once, in the geometry's constructor; a sprite beyond them is skipped.
    if (size_t(i) * 4 + 4 > vertices.size()) return;
    auto it = m_flares.begin();
    std::advance(it, i);
    Flare& f = **it;
    LensFlareVertex* v = &vertices[size_t(i) * 4];

    // Copies, so that scaling the alpha by the intensity does not build up in the record from one
    // update to the next.
    Vec4 colours[4] = {f.m_currentColor, f.m_currentColor, f.m_currentColor, f.m_currentColor};
    float sx = f.m_currentSize.x * kSpriteHalfExtent;
    float sy = f.m_currentSize.y * kSpriteHalfExtent;
    if (!isSunlike()) {
        // Visibility only switches the sprite on or off; the intensity does the fading. Visibility
        // starts at 0, so the alpha is 0 until it is raised.
        for (Vec4& c : colours) c.w = m_visibility <= 0.0f ? 0.0f : c.w * m_intensity;
        for (int k = 0; k < 4; ++k) v[k].position = Vec3(0.0f, 0.0f, 0.0f);
        v[0].offset = Vec2(sx, sy);
        v[1].offset = Vec2(sx, -sy);
        v[2].offset = Vec2(-sx, -sy);
        v[3].offset = Vec2(-sx, sy);
    } else {
        // A sun treats its last two sprites apart: the last but one changes size instead of alpha,
        // and the last keeps both. With 5 sprites, 0 to 2 fade, 3 scales and 4 is moved to depth
        // 1.
        const int32_t n = m_totSprites;
        if (i < n - 2) {
            for (Vec4& c : colours) c.w *= m_intensity;
        } else if (i == n - 2) {
            // Below 0.3 the quad collapses to a point. At intensity 0.5 a size of 2 gives 2 * 25 *
            // 0.5 = 25 either side of the centre.
            if (m_intensity < 0.3f) {
                sx = 0.0f;
                sy = 0.0f;
            } else {
                sx *= m_intensity;
                sy *= m_intensity;
            }
        } else if (i == n - 1) {
            // Written into the shared record, not a copy, so the depth stays there after this
            // call.
            f.m_pos.z = 1.0f;
        }
        for (int k = 0; k < 4; ++k) v[k].position = f.m_pos;
        // These corners run the opposite way round from the other branch's. As the texture
        // coordinates below serve both, u follows the sign of x here but the sign of y there.
        v[0].offset = Vec2(sx, sy);
        v[1].offset = Vec2(-sx, sy);
        v[2].offset = Vec2(-sx, -sy);
        v[3].offset = Vec2(sx, -sy);
    }
    for (int k = 0; k < 4; ++k) v[k].colour = packFlareColour(colours[k]);
    // The rotation counts in whole turns: 0.25 with a factor of 1 is 90 degrees, about 1.571
    // radians, stored as sine 1 and cosine 0. The clamp is applied in radians.
    const float angle =
        std::clamp(f.m_rot * 360.0f * f.m_rotFactor * kDegreesToRadians, -kMaxFlareAngle, kMaxFlareAngle);
    const Vec2 rotation(std::sin(angle), std::cos(angle));
    for (int k = 0; k < 4; ++k) v[k].rotation = rotation;
    v[0].texCoord = Vec2(1.0f, 1.0f);
    v[1].texCoord = Vec2(0.0f, 1.0f);
    v[2].texCoord = Vec2(0.0f, 0.0f);
    v[3].texCoord = Vec2(1.0f, 0.0f);
}

void LensFlare::convWorldPosToScreenPos(Vec4&, Vec4&) { printStub("hopefully not used", kLensFlareSource, __LINE__); }

// ---- Geometry ------------------------------------------------------------------------------------

LensFlareGeom::LensFlareGeom(LensFlare& owner)
    : mLensFlare(owner), mVertices(size_t(std::max(owner.getTotSprites(), 0)) * 4) {
    if (!initOcclusionQuad()) streamError() << "Lensflare geom failed in constructor.";
}

// The pointer is handed out without a reference being added here.
IBase* LensFlareGeom::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == geom::IID_IGeometry || iid == geom::IID_IRenderable)
        return static_cast<geom::IGeometry*>(const_cast<LensFlareGeom*>(this));
    return nullptr;
}

LocalBoundingBox& LensFlareGeom::getBoundingBox() {
    // Refilled at each call, so a caller's change to the returned box lasts only until the next
    // one.
    mBoundingBox.min = Vec3(-100.0f, -100.0f, -100.0f);
    mBoundingBox.max = Vec3(100.0f, 100.0f, 100.0f);
    mBoundingBox.radiusOutOfDate = true;
    return mBoundingBox;
}

float LensFlareGeom::getRadius() {
    mRadius = 100.0f;
    return mRadius;
}

// All four corners share the position and differ only in offset. Width and height are half
// extents: 30 by 30 spans 60 by 60. A new width or height reaches the corners only when this is
// called again.
void LensFlareGeom::setOcclusionQuadPos(const Vec4& p) {
    const float w = mOcclusionQuadWidth;
    const float h = mOcclusionQuadHeight;
    const Vec2 offsets[4] = {Vec2(w, h), Vec2(-w, h), Vec2(-w, -h), Vec2(w, -h)};
    for (int k = 0; k < 4; ++k) {
        mOcclusionQuad[k].position = Vec3(p.x, p.y, p.z);
        mOcclusionQuad[k].offset = offsets[k];
    }
}

// ---- Database ------------------------------------------------------------------------------------

LensFlareDB gLensFlareDB;

void LensFlareDB::addLensFlareObject(LensFlare* lensFlare) {
    if (lensFlare == nullptr) return;
    // The sunlike lens flare registered last supplies the sun geometry.
    if (lensFlare->isSunlike()) m_sunGeom = lensFlare->getGeometry();
    m_lensFlares.push_back(lensFlare);
    ++m_count;
}

void LensFlareDB::removeLensFlareObject(LensFlare* lensFlare) {
    const size_t before = m_lensFlares.size();
    m_lensFlares.remove(lensFlare);
    // Subtracts what the list really lost, so an absent object leaves the count alone and one
    // entered twice takes off 2.
    m_count -= int32_t(before - m_lensFlares.size());
    if (lensFlare != nullptr && m_sunGeom != nullptr && m_sunGeom == lensFlare->getGeometry()) m_sunGeom = nullptr;
}

// One walk serves both passes; Draw settles at compile time whether the geometry is drawn after
// its player is set. Disabled objects keep their former player index.
template <bool Draw>
void LensFlareDB::walk(rend::IRenderView* view, unsigned playerIndex) {
    if (m_count == 0) return;
    for (LensFlare* lensFlare : m_lensFlares) {
        LensFlareGeom* geometry = lensFlare->getGeometry();
        if (!lensFlare->getEnable() || geometry == nullptr) continue;
        geometry->setActivePlayerIndex(playerIndex);
        if constexpr (Draw) geometry->draw(view, nullptr);
    }
}

void LensFlareDB::draw(rend::IRenderView* view, unsigned playerIndex) { walk<true>(view, playerIndex); }
void LensFlareDB::drawBackFlare(rend::IRenderView* view, unsigned playerIndex) { walk<false>(view, playerIndex); }

}  // namespace vosk::zarn::world
