#pragma once
// The materials of the game world and the attack-group by defence-group table that says how hard
// one group of materials hurts another and which effect is shown where they meet. Armours,
// projectiles and explosions name their material by index; the damage and collision rules and the
// collision response ask the one global manager.
#include <cstdint>
#include <map>
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/IBase.h"

namespace vosk::zarn::world {

class IObjectTemplate;

inline constexpr uint32_t IID_IMaterialManager = 50350;
inline constexpr uint32_t CID_MaterialManager = 50351;
inline constexpr uint32_t CID_Armor = 50341;

// An index or a group that is none: no record or cell is ever made or found for it.
inline constexpr uint32_t MaterialNone = 0xFFFFFFFFu;

// One material. Records never move once made: projectiles keep pointers to them.
struct Material {
    int32_t defGroup = -1;  // defence group, -1 none
    int32_t attGroup = -1;  // attack group, -1 none
    float damage = 0.0f;
    float friction = 1.0f;
    float elasticity = 0.0f;
    float resistance = 0.01f;
};

// One attack group against one defence group (the material manager's, MaterialManager.h).
class MMCell;

class IMaterialManager : public IBase {
public:
    // Makes the record (with the defaults) when the index has none, and makes it the current one.
    virtual void setMaterial(uint32_t index) = 0;
    virtual uint32_t getMaterial() const = 0;
    virtual Material* getMaterialPtr(uint32_t index) = 0;
    virtual Material* getMaterialPtr() = 0;
    virtual void setSpeedDamageMod(float value) = 0;
    virtual float getSpeedDamageMod() const = 0;
    virtual void setDefaultDamageMod(float value) = 0;
    virtual float getDefaultDamageMod() const = 0;
    // The row and column of the cell the cell commands edit.
    virtual void setAttGroup(uint32_t group) = 0;
    virtual uint32_t getAttGroup() const = 0;
    virtual void setDefGroup(uint32_t group) = 0;
    virtual uint32_t getDefGroup() const = 0;
    // The cell, made with the defaults when absent; null when either group is none (or memory ran
    // out, reported on the error channel).
    virtual MMCell* getCreateCell(uint32_t attGroup, uint32_t defGroup) = 0;
    virtual MMCell* getCreateCell() = 0;
    // The existing cell or null; never makes one.
    virtual MMCell* getCell(uint32_t attGroup, uint32_t defGroup) = 0;
    virtual MMCell* getCell() = 0;
    // By the attacker's attack group and the defender's defence group; a material without a record
    // answers as material 0, and without that the default modifier applies.
    virtual float getDamageMod(uint32_t attackerMaterial, uint32_t defenderMaterial) = 0;
    virtual const IObjectTemplate* getEffectTemplate(uint32_t attackerMaterial, uint32_t defenderMaterial, float x) = 0;
    // A material without a record answers as material 0; without that 0, 1, 1 and 1.
    virtual float getDamageForMaterial(uint32_t index) = 0;
    virtual float getFrictionForMaterial(uint32_t index) = 0;
    virtual float getElasticityForMaterial(uint32_t index) = 0;
    virtual float getResistanceForMaterial(uint32_t index) = 0;
    // The last three at once, as those calls answer them (one look-up for a contact's surface).
    struct Surface {
        float friction = 1.0f, elasticity = 1.0f, resistance = 1.0f;
    };
    virtual Surface getSurfaceForMaterial(uint32_t index) = 0;
    // The cell of the current attack group and the given defence group; nothing without an attack
    // group. With a name the template is also stored under key 1.0.
    virtual void setCell(uint32_t defGroup, float damageMod) = 0;
    virtual void setCell(uint32_t defGroup, float damageMod, const std::string& templateName) = 0;
    // Records are never removed: callers keep pointers to them.
    virtual void removeAll() = 0;
    // Writes the table as script lines to "Logs/materialList.con".
    virtual void dumpMaterialList() = 0;

protected:
    ~IMaterialManager() = default;
};

// The world's material manager; null until start-up makes it.
inline IMaterialManager* materialManager = nullptr;

// Releases the material manager there is and makes one of the class; null when the class is
// unknown.
inline void setMaterialManager(uint32_t classId) { replaceManager(materialManager, classId, IID_IMaterialManager); }

}  // namespace vosk::zarn::world
