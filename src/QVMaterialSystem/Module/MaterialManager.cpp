/*
 * Stores material records and a table of damage factors between groups, and answers damage,
 * surface and effect queries from them. A query goes from material index to record, from the
 * attacker's attGroup and the defender's defGroup to a cell, and from there to a factor or
 * template. Setup works through a selected material and selected groups, so the selection has to
 * come before the values. The map owns the records, while the flat table only points into it for
 * quick access to low indices.
 */
#include "QVMaterialSystem/Module/MaterialManager.h"

#include <cmath>
#include <new>

#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/File.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"

namespace vosk::zarn::world {

// ---- Cells -------------------------------------------------------------------------------------

void MMCell::setEffectTemplate(const std::string& templateName, float key) {
    // The map orders its keys with less-than, and NaN is neither below nor above any number, so it
    // would pass for equal to whatever key it met and spoil the search order.
    if (std::isnan(key)) {
        streamWarning() << "MaterialManager.setEffectTemplate " << templateName << ": the key is not a number";
        return;
    }
    // The name is resolved once, here, and only the pointer is kept, so the template must already
    // be known to the template manager when this runs.
    if (objectTemplateManager == nullptr) return;
    const IObjectTemplate* found = objectTemplateManager->getTemplate(templateName);
    if (found == nullptr) return;
    try {
        effectTemplates.emplace(key, found);  // a key that has a template keeps it
    } catch (const std::bad_alloc&) {
        streamError() << "Unable to allocate memory!";
    }
}

const IObjectTemplate* MMCell::getEffectTemplate(float x) const {
    if (effectTemplates.empty()) return nullptr;
    if (effectTemplates.size() == 1) return effectTemplates.begin()->second;
    // Not a number counts as 0, the lowest value.
    if (!(x >= 0.0f)) x = 0.0f;
    if (x > 1.0f) x = 1.0f;
    auto it = effectTemplates.lower_bound(x);
    // Stepping back from the end is valid because the map holds at least two entries by now.
    if (it == effectTemplates.end()) --it;
    return it->second;
}

// ---- Manager -----------------------------------------------------------------------------------

IBase* MaterialManager::create(uint32_t iid, IBase* outer) {
    // The count starts at 1 and queryInterface adds nothing, so the pointer returned carries that
    // one reference and the caller has to release it. For an unsupported iid the release here
    // deletes the new object.
    if (outer != nullptr) return nullptr;
    auto* made = new (std::nothrow) MaterialManager();
    if (made == nullptr) return nullptr;
    IBase* itf = made->queryInterface(iid);
    if (itf == nullptr) made->release();
    return itf;
}

int32_t MaterialManager::release() {
    const int32_t count = --mRefCount;
    if (count == 0) delete this;
    return count;
}

IBase* MaterialManager::queryInterface(uint32_t iid) const {
    if (iid == IID_IBase || iid == IID_IMaterialManager)
        return static_cast<IMaterialManager*>(const_cast<MaterialManager*>(this));
    return nullptr;
}

void MaterialManager::setMaterial(uint32_t index) {
    // The index that means none selects no record and makes none.
    if (index != MaterialNone) {
        try {
            // try_emplace leaves an existing record alone, so selecting a material again keeps the
            // values set on it.
            Material& made = mMaterials.try_emplace(index).first->second;
            if (index < kFlatIndices) {
                // Index 5 on an empty table makes six entries, with 0 to 4 null. Growing moves
                // only the pointers, never the records they point to.
                if (mFlatMaterials.size() <= index) mFlatMaterials.resize(index + 1, nullptr);
                mFlatMaterials[index] = &made;
            }
        } catch (const std::bad_alloc&) {
            streamError() << "Unable to allocate memory!";
            // Returning here leaves the earlier selection in place.
            return;
        }
    }
    mCurrentMaterial = index;
}

Material* MaterialManager::getMaterialPtr(uint32_t index) {
    auto it = mMaterials.find(index);
    return it != mMaterials.end() ? &it->second : nullptr;
}

// A new cell starts with a damageMod of 1.0, and from then on getDamageMod uses it for that pair
// of groups instead of mDefaultDamageMod. Use getCell to look without making one.
MMCell* MaterialManager::getCreateCell(uint32_t attGroup, uint32_t defGroup) {
    if (attGroup == MaterialNone || defGroup == MaterialNone) return nullptr;
    try {
        return &mCells[attGroup][defGroup];
    } catch (const std::bad_alloc&) {
        streamError() << "Unable to allocate memory!";
        return nullptr;
    }
}

// Searches with find on both levels, since operator[] would add a row or cell for each pair asked
// about.
MMCell* MaterialManager::getCell(uint32_t attGroup, uint32_t defGroup) {
    if (attGroup == MaterialNone || defGroup == MaterialNone) return nullptr;
    auto row = mCells.find(attGroup);
    if (row == mCells.end()) return nullptr;
    auto cell = row->second.find(defGroup);
    return cell != row->second.end() ? &cell->second : nullptr;
}

// An index without a record, say 2000 or an unused 3, gets the record of material 0. The result is
// null only when material 0 was not made either, so callers still have to check it.
const Material* MaterialManager::recordOrFallback(uint32_t index) const {
    const Material* record = nullptr;
    if (index < kFlatIndices) {
        record = index < mFlatMaterials.size() ? mFlatMaterials[index] : nullptr;
    } else if (auto it = mMaterials.find(index); it != mMaterials.end()) {
        record = &it->second;
    }
    if (record == nullptr) record = !mFlatMaterials.empty() ? mFlatMaterials[0] : nullptr;
    return record;
}

// The fallback is applied to each side separately, so an unknown attacker takes material 0's
// attGroup while a known defender keeps its own defGroup.
MMCell* MaterialManager::cellFor(uint32_t attackerMaterial, uint32_t defenderMaterial) {
    const Material* attacker = recordOrFallback(attackerMaterial);
    const Material* defender = recordOrFallback(defenderMaterial);
    if (attacker == nullptr || defender == nullptr) return nullptr;
    return getCell(static_cast<uint32_t>(attacker->attGroup), static_cast<uint32_t>(defender->defGroup));
}

// The default stands in only for a missing cell or record; a cell whose factor is 0 gives 0.
float MaterialManager::getDamageMod(uint32_t attackerMaterial, uint32_t defenderMaterial) {
    const MMCell* cell = cellFor(attackerMaterial, defenderMaterial);
    return cell != nullptr ? cell->damageMod : mDefaultDamageMod;
}

const IObjectTemplate* MaterialManager::getEffectTemplate(uint32_t attackerMaterial, uint32_t defenderMaterial,
                                                          float x) {
    const MMCell* cell = cellFor(attackerMaterial, defenderMaterial);
    return cell != nullptr ? cell->getEffectTemplate(x) : nullptr;
}

float MaterialManager::fieldOrFallback(uint32_t index, float Material::*field, float fallback) const {
    const Material* m = recordOrFallback(index);
    return m != nullptr ? m->*field : fallback;
}

float MaterialManager::getDamageForMaterial(uint32_t index) { return fieldOrFallback(index, &Material::damage, 0.0f); }

float MaterialManager::getFrictionForMaterial(uint32_t index) {
    return fieldOrFallback(index, &Material::friction, 1.0f);
}

float MaterialManager::getElasticityForMaterial(uint32_t index) {
    return fieldOrFallback(index, &Material::elasticity, 1.0f);
}

float MaterialManager::getResistanceForMaterial(uint32_t index) {
    return fieldOrFallback(index, &Material::resistance, 1.0f);
}

// One lookup serves all three values, so they come from the same record; without a record the
// Surface keeps its own defaults.
IMaterialManager::Surface MaterialManager::getSurfaceForMaterial(uint32_t index) {
    Surface surface;
    if (const Material* m = recordOrFallback(index)) surface = {m->friction, m->elasticity, m->resistance};
    return surface;
}

// The row is the group last given to setAttGroup, and until one is set the call does nothing.
void MaterialManager::setCell(uint32_t defGroup, float damageMod) {
    if (mAttGroup == MaterialNone) return;
    if (MMCell* cell = getCreateCell(mAttGroup, defGroup)) cell->damageMod = damageMod;
}

void MaterialManager::setCell(uint32_t defGroup, float damageMod, const std::string& templateName) {
    if (mAttGroup == MaterialNone) return;
    if (MMCell* cell = getCreateCell(mAttGroup, defGroup)) {
        cell->damageMod = damageMod;
        // The template goes under key 1.0, and a key keeps its first template. A second call for
        // the same pair therefore changes the factor but not the template.
        cell->setEffectTemplate(templateName, 1.0f);
    }
}

std::string MaterialManager::materialListText() const {
    std::string text;
    for (const auto& [index, m] : mMaterials) {
        // The index line comes first because the property lines after it act on the selected
        // material.
        text += formatString("MaterialManager.material %d\n", static_cast<int>(index));
        text += formatString("MaterialManager.materialDefGroup %d\n", m.defGroup);
        text += formatString("MaterialManager.materialAttGroup %d\n", m.attGroup);
        text += formatString("MaterialManager.materialDamage %f\n", double(m.damage));
        text += formatString("MaterialManager.materialFriction %f\n", double(m.friction));
        text += formatString("MaterialManager.materialElasticity %f\n", double(m.elasticity));
        text += formatString("MaterialManager.materialResistance %f\n", double(m.resistance));
    }
    for (const auto& [att, row] : mCells) {
        text += formatString("MaterialManager.attGroup %d\n", static_cast<int>(att));
        for (const auto& [def, cell] : row) {
            text += formatString("MaterialManager.setCell %d %f\n", static_cast<int>(def), double(cell.damageMod));
            for (const auto& [key, effect] : cell.effectTemplates) {
                if (effect == nullptr) continue;
                // The name goes in whole: formatted lines are cut at 255 characters.
                text += "MaterialManager.setEffectTemplate " + effect->getName() + formatString(" %f\n", double(key));
            }
        }
    }
    return text;
}

// The whole text goes out in one write; if the file can't be opened, nothing is written or
// reported.
void MaterialManager::dumpMaterialList() {
    io::File file;
    if (!file.open("Logs/materialList.con", io::FileMode::Create, io::FileAccess::Write, 0)) return;
    file.write(materialListText());
    file.close();
}

}  // namespace vosk::zarn::world
