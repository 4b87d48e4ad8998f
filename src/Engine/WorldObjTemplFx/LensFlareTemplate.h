#pragma once
// Lens flare templates: the sprites a lens flare object shows, a short list of flares followed by
// a list of coronas, each with two sizes, two colours, a rotation and a fade-angle factor, plus the
// sun and enable flags and a scale distance. Scripts set the counts, make the records with
// initLensFlares and then set each sprite by index. The objects (LensFlare.h) take the records
// themselves, not copies, so a template outlives the objects made from it. The template cannot
// write itself back as script.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "Engine/Math/Vector.h"
#include "Engine/WorldObjTemplBase/SimpleObjectTemplate.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_LensFlareTemplate = 38009;

class LensFlare;

// One sprite record, a flare or a corona. The template writes its settings; the lens flare object
// that took it last writes the owner, the index and the run-time values its quads are built from.
struct Flare {
    LensFlare* m_owner = nullptr;
    int32_t m_index = 0;
    std::string m_name;
    float m_rotFactor = 0.0f;
    float m_posFactor = 0.0f;
    Vec3 m_pos{0.0f, 0.0f, 0.0f};  // x and y on the screen, z the depth
    Vec4 m_color{255.0f, 255.0f, 255.0f, 255.0f};
    Vec4 m_color2{255.0f, 255.0f, 255.0f, 255.0f};
    Vec4 m_currentColor{0.0f, 0.0f, 0.0f, 0.0f};
    Vec2 m_size{1.0f, 1.0f};
    Vec2 m_size2{1.0f, 1.0f};
    Vec2 m_currentSize{0.0f, 0.0f};
    float m_rot = 1.0f;  // turns
    uint32_t m_flags = 0;
    float m_fadeAngleFactor = 1.0f;

    static constexpr uint32_t IsCorona = 1;
    bool isCorona() const { return (m_flags & IsCorona) != 0; }

    // The sprite's centredness on a screen of 2hx by 2hy: 1 at (hx, hy), 0 at its edges.
    void setPosFactor(const Vec2& p, float hx, float hy);
    // (h + x) / 2h: 0 at x = -h, 0.5 in the middle, 1 at x = h.
    void setRotFactor(float h) { m_rotFactor = (h + m_pos.x) / (2.0f * h); }
};

class LensFlareTemplate final : public SimpleObjectTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer);
    // Deletes the records, then the inherited parts.
    ~LensFlareTemplate() override;

    uint32_t getClassID() const override { return CID_LensFlareTemplate; }
    // Itself for its own id, the simple object template's and the object template's; null for any
    // other.
    void* queryImplementation(uint32_t classId) override;
    // A new lens flare from the world object pool; null after "mem err" when that pool does not
    // exist.
    IObject* createObject() const override;
    // Writes nothing, warns "Lensflare makescript not supported!" and answers false.
    bool makeScript(io::IStream* stream) override;

    // Above 20 reported as an assertion; stored only while the flare count is 0.
    void setLensFlareCount(int32_t count);
    // Stored only while the corona count is 0 or less.
    void setCoronaCount(int32_t count);
    // Appends one full set of records (flares, then coronas) unless both counts are 0, and sets the
    // scale distance back to 15. A set that would take the records beyond MaxSpriteRecords is
    // refused with a warning.
    void initLensFlares();
    // Appends record `index` ("flare<index>", a corona at or past the flare count).
    void setUpTempPart(int32_t index, int32_t total);

    // Per-sprite settings: flare k (0 <= k < flares) is the record at k, corona k (0 <= k < coronas)
    // the record at flares + k; an index outside that or a record not made yet changes nothing.
    void setFlareSize(const Vec2& size, int32_t index) { set<&Flare::m_size>(flare(index), size); }
    void setFlareSize2(const Vec2& size, int32_t index) { set<&Flare::m_size2>(flare(index), size); }
    void setFlareRot(float rot, int32_t index) { set<&Flare::m_rot>(flare(index), rot); }
    void setFlareColor(const Vec4& colour, int32_t index) { set<&Flare::m_color>(flare(index), colour); }
    void setFlareColor2(const Vec4& colour, int32_t index) { set<&Flare::m_color2>(flare(index), colour); }
    void setFlareFadeAngleFactor(float factor, int32_t index) { set<&Flare::m_fadeAngleFactor>(flare(index), factor); }
    void setCoronaSize(const Vec2& size, int32_t index) { set<&Flare::m_size>(corona(index), size); }
    void setCoronaSize2(const Vec2& size, int32_t index) { set<&Flare::m_size2>(corona(index), size); }
    void setCoronaRot(float rot, int32_t index) { set<&Flare::m_rot>(corona(index), rot); }
    void setCoronaColor(const Vec4& colour, int32_t index) { set<&Flare::m_color>(corona(index), colour); }
    void setCoronaColor2(const Vec4& colour, int32_t index) { set<&Flare::m_color2>(corona(index), colour); }
    void setCoronaFadeAngleFactor(float factor, int32_t index) {
        set<&Flare::m_fadeAngleFactor>(corona(index), factor);
    }
    // The server keeps no sprite textures: the name and index are taken and nothing changes.
    void setFlareTexture(const std::string&, int32_t) {}
    void setCoronaTexture(const std::string&, int32_t) {}
    void setTexture(const std::string& name) { m_texture = name; }
    const std::string& getTexture() const { return m_texture; }

    void setIsSun(bool on) { m_isSun = on; }
    bool getIsSun() const { return m_isSun; }
    void setEnable(bool on) { m_enable = on; }
    bool getEnable() const { return m_enable; }
    int32_t getNumFlares() const { return m_numFlares; }
    int32_t getNumCoronas() const { return m_numCoronas; }
    int32_t getTotSprites() const { return m_totSprites; }
    void setFlareScaleDistance(float distance) { m_flareScaleDistance = distance; }
    float getFlareScaleDistance() const { return m_flareScaleDistance; }

    // The records in creation order; the objects made from the template point into them.
    const std::list<std::unique_ptr<Flare>>& getFlareParts() const { return m_flareParts; }
    // The record at `position`, or null.
    Flare* getFlarePart(int32_t position) const;

    // The most records a template holds: a script cannot make it take memory without bound.
    static constexpr int32_t MaxSpriteRecords = 1024;

private:
    // The record of flare or corona `index`, or null when the index is out of range or the record
    // is not made yet.
    Flare* flare(int32_t index) const;
    Flare* corona(int32_t index) const;
    template <auto Member, class T>
    static void set(Flare* record, const T& value) {
        if (record != nullptr) record->*Member = value;
    }

    std::list<std::unique_ptr<Flare>> m_flareParts;
    int32_t m_numFlares = 0;
    int32_t m_numCoronas = 0;
    int32_t m_totSprites = 0;
    bool m_isSun = false;
    float m_flareScaleDistance = 15.0f;
    std::string m_texture;
    bool m_enable = true;
};

}  // namespace vosk::zarn::world
