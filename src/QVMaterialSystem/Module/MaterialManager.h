#pragma once
// The material manager: material records by index and the cells of the attack-group by
// defence-group table. Records and cells live in ordered maps, whose nodes never move, so the
// pointers callers keep stay valid until the manager goes; nothing is ever removed. Lookups only
// find (no allocation); only the setters make records and cells.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QVMaterialSystem/IMaterialManager.h"

namespace vosk::zarn::world {

// One attack group against one defence group: the damage factor and the effect templates keyed by
// how squarely the hit lands (0 to 1).
class MMCell {
public:
    // Looks the template up by name; an unknown name does nothing. A key that has a template keeps
    // it. A key that is not a number is refused with a warning.
    void setEffectTemplate(const std::string& templateName, float key);
    // Null without entries; the one template whatever x is when there is one; else, with x kept
    // within 0 to 1, the template of the smallest key at least x, or of the largest key.
    const IObjectTemplate* getEffectTemplate(float x) const;

    float damageMod = 1.0f;
    std::map<float, const IObjectTemplate*> effectTemplates;
};

class MaterialManager final : public IMaterialManager {
public:
    // The class factory: refuses an outer object.
    static IBase* create(uint32_t iid, IBase* outer);

    MaterialManager() = default;
    MaterialManager(const MaterialManager&) = delete;
    MaterialManager& operator=(const MaterialManager&) = delete;

    int32_t addRef() override { return ++mRefCount; }
    int32_t release() override;
    IBase* queryInterface(uint32_t iid) const override;

    void setMaterial(uint32_t index) override;
    uint32_t getMaterial() const override { return mCurrentMaterial; }
    Material* getMaterialPtr(uint32_t index) override;
    Material* getMaterialPtr() override { return getMaterialPtr(mCurrentMaterial); }
    void setSpeedDamageMod(float value) override { mSpeedDamageMod = value; }
    float getSpeedDamageMod() const override { return mSpeedDamageMod; }
    void setDefaultDamageMod(float value) override { mDefaultDamageMod = value; }
    float getDefaultDamageMod() const override { return mDefaultDamageMod; }
    void setAttGroup(uint32_t group) override { mAttGroup = group; }
    uint32_t getAttGroup() const override { return mAttGroup; }
    void setDefGroup(uint32_t group) override { mDefGroup = group; }
    uint32_t getDefGroup() const override { return mDefGroup; }
    MMCell* getCreateCell(uint32_t attGroup, uint32_t defGroup) override;
    MMCell* getCreateCell() override { return getCreateCell(mAttGroup, mDefGroup); }
    MMCell* getCell(uint32_t attGroup, uint32_t defGroup) override;
    MMCell* getCell() override { return getCell(mAttGroup, mDefGroup); }
    float getDamageMod(uint32_t attackerMaterial, uint32_t defenderMaterial) override;
    const IObjectTemplate* getEffectTemplate(uint32_t attackerMaterial, uint32_t defenderMaterial, float x) override;
    float getDamageForMaterial(uint32_t index) override;
    float getFrictionForMaterial(uint32_t index) override;
    float getElasticityForMaterial(uint32_t index) override;
    float getResistanceForMaterial(uint32_t index) override;
    Surface getSurfaceForMaterial(uint32_t index) override;
    void setCell(uint32_t defGroup, float damageMod) override;
    void setCell(uint32_t defGroup, float damageMod, const std::string& templateName) override;
    void removeAll() override {}
    void dumpMaterialList() override;

    // The table as the script lines dumpMaterialList writes.
    std::string materialListText() const;

private:
    ~MaterialManager() = default;
    // The record of the index, else that of material 0, else null.
    const Material* recordOrFallback(uint32_t index) const;
    // The field of that record, or the fallback without one.
    float fieldOrFallback(uint32_t index, float Material::*field, float fallback) const;
    // The cell the attacker's attack group and the defender's defence group select, or null.
    MMCell* cellFor(uint32_t attackerMaterial, uint32_t defenderMaterial);

    // Indices below this are found in the flat table; records of larger ones only in the map.
    static constexpr uint32_t kFlatIndices = 1024;

    int32_t mRefCount = 1;
    std::map<uint32_t, Material> mMaterials;
    // The records by index below kFlatIndices (null where none was made), as long as the largest
    // such index made: the frame's lookups. The map's records never move, nor are they removed.
    std::vector<Material*> mFlatMaterials;
    uint32_t mCurrentMaterial = MaterialNone;
    uint32_t mDefGroup = MaterialNone;
    uint32_t mAttGroup = MaterialNone;
    float mSpeedDamageMod = 0.1f;
    float mDefaultDamageMod = 0.0f;
    std::map<uint32_t, std::map<uint32_t, MMCell>> mCells;
};

}  // namespace vosk::zarn::world
