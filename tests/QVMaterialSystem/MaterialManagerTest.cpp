// The material manager: the fallbacks to material 0 and beyond, cells by attack and defence group,
// effect templates by key, the setters' rules and the script text of the table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "QVMaterialSystem/Module/MaterialManager.h"

using namespace simple_world;

namespace {

// Casts through the interface that was asked for, then down to the class, so tests can reach
// members beyond the interface. The caller owns the result and must release it.
MaterialManager* makeManager() {
    return static_cast<MaterialManager*>(
        static_cast<IMaterialManager*>(MaterialManager::create(IID_IMaterialManager, nullptr)));
}

// A manager, and the object templates its effect entries name.
struct Materials : ::testing::Test {
    // Runs before world is destroyed, so the manager is released while the world still exists.
    ~Materials() override { manager->release(); }
    // Finds or makes, so repeated calls with one name give the same pointer and tests can compare
    // templates by address.
    const IObjectTemplate* effect(const std::string& name) {
        const IObjectTemplate* found = objectTemplateManager->getTemplate(name);
        return found != nullptr ? found : world.createTemplate("SimpleObject", name);
    }
    // Material `index` with its groups and values.
    void define(uint32_t index, int def, int att, float damage, float friction, float elasticity, float resistance) {
        // Selecting makes the record if it is missing, and the pointer to the current record is
        // then overwritten whole. The index must not be MaterialNone, which gives a null pointer
        // here. The material stays selected afterwards.
        manager->setMaterial(index);
        Material* m = manager->getMaterialPtr();
        *m = Material{def, att, damage, friction, elasticity, resistance};
    }
    // Declared before manager, so it is built first and destroyed last.
    SimpleWorld world;
    MaterialManager* manager = makeManager();
};

TEST_F(Materials, TheFactoryAndTheDefaults) {
    // The factory refuses a non-null second argument as well as an unknown interface id.
    EXPECT_EQ(MaterialManager::create(IID_IMaterialManager, manager), nullptr);
    EXPECT_EQ(MaterialManager::create(12345, nullptr), nullptr);
    EXPECT_EQ(manager->queryInterface(IID_IBase), manager->queryInterface(IID_IMaterialManager));
    EXPECT_EQ(manager->getMaterial(), MaterialNone);
    EXPECT_EQ(manager->getAttGroup(), MaterialNone);
    EXPECT_EQ(manager->getDefGroup(), MaterialNone);
    EXPECT_EQ(manager->getMaterialPtr(), nullptr);
    EXPECT_FLOAT_EQ(manager->getSpeedDamageMod(), 0.1f);
    EXPECT_EQ(manager->getDefaultDamageMod(), 0.0f);

    // Selecting an index without a record makes one with the defaults checked here; both forms of
    // getMaterialPtr then lead to it.
    manager->setMaterial(4);
    const Material* m = manager->getMaterialPtr(4);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(manager->getMaterialPtr(), m);
    EXPECT_EQ(m->defGroup, -1);
    EXPECT_EQ(m->attGroup, -1);
    EXPECT_EQ(m->damage, 0.0f);
    EXPECT_EQ(m->friction, 1.0f);
    EXPECT_EQ(m->elasticity, 0.0f);
    EXPECT_FLOAT_EQ(m->resistance, 0.01f);
    // The index that means none selects nothing and makes nothing.
    manager->setMaterial(MaterialNone);
    EXPECT_EQ(manager->getMaterialPtr(), nullptr);
    EXPECT_EQ(manager->materialListText().find("material -1"), std::string::npos);
}

TEST_F(Materials, UndefinedMaterialsAnswerAsMaterialZeroOrTheFixedFallbacks) {
    // Nothing defined: the default modifier, no effect, and 0, 1, 1, 1. The surface (friction,
    // elasticity, resistance at once) answers as the three getters do, record or fallback.
    EXPECT_EQ(manager->getDamageMod(5, 7), 0.0f);
    // The modifier returned when no cell is found is a setting, not a constant: the same query
    // moves from 0 to 0.25.
    manager->setDefaultDamageMod(0.25f);
    EXPECT_EQ(manager->getDamageMod(5, 7), 0.25f);
    EXPECT_EQ(manager->getEffectTemplate(5, 7, 0.5f), nullptr);
    // These fixed answers are not the defaults of a new record. With no record, elasticity and
    // resistance are 1, while a freshly made one has 0 and 0.01.
    EXPECT_EQ(manager->getDamageForMaterial(5), 0.0f);
    EXPECT_EQ(manager->getFrictionForMaterial(5), 1.0f);
    EXPECT_EQ(manager->getElasticityForMaterial(5), 1.0f);
    EXPECT_EQ(manager->getResistanceForMaterial(5), 1.0f);
    const IMaterialManager::Surface none = manager->getSurfaceForMaterial(5);
    EXPECT_EQ(none.friction, 1.0f);
    EXPECT_EQ(none.elasticity, 1.0f);
    EXPECT_EQ(none.resistance, 1.0f);

    // Material 0 has defence group 1 and attack group 2, in that argument order. Materials 9 and
    // 5000 use group 3 for both.
    define(0, 1, 2, 7.0f, 0.5f, 0.25f, 0.125f);
    define(9, 3, 3, 1.0f, 0.9f, 0.8f, 0.7f);
    define(5000, 3, 3, 2.0f, 0.6f, 0.4f, 0.3f);  // an index beyond the flat table's
    manager->setAttGroup(2);
    // Spark does not exist yet, so this sets the modifier alone. The same call is repeated once
    // the template has been made, and that one adds the effect.
    manager->setCell(1, 3.0f, "spark");
    // setCell writes under the selected attack group, so this makes cell (3, 1), and group 2 must
    // be selected again before the repeat.
    manager->setAttGroup(3);
    manager->setCell(1, 6.0f);
    const IObjectTemplate* spark = effect("spark");
    manager->setAttGroup(2);
    manager->setCell(1, 3.0f, "spark");

    // Attacker 3 has no record and takes attack group 2 from material 0; defender 3 likewise takes
    // defence group 1, giving cell (2, 1) with 3. Attacker 9 has its own group 3, so the same
    // defender gives cell (3, 1) with 6.
    const struct {
        uint32_t attacker, defender;
        float damageMod, damage, friction, elasticity, resistance;  // the last four of the attacker
        bool effect;
    } cases[] = {
        {3, 3, 3.0f, 7.0f, 0.5f, 0.25f, 0.125f, true},    // both as material 0
        {0, 12, 3.0f, 7.0f, 0.5f, 0.25f, 0.125f, true},   // the defender as material 0
        {9, 3, 6.0f, 1.0f, 0.9f, 0.8f, 0.7f, false},      // its own record; no effect in that cell
        {3, 9, 0.25f, 7.0f, 0.5f, 0.25f, 0.125f, false},  // no cell (2, 3): the default modifier
        {MaterialNone, 0, 3.0f, 7.0f, 0.5f, 0.25f, 0.125f, true},
        {5000, 3, 6.0f, 2.0f, 0.6f, 0.4f, 0.3f, false},    // a large index: its own record
        {4000, 3, 3.0f, 7.0f, 0.5f, 0.25f, 0.125f, true},  // a large one without: material 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attacker << " on " << c.defender);
        EXPECT_EQ(manager->getDamageMod(c.attacker, c.defender), c.damageMod);
        // Cell (2, 1) holds a single effect at key 1, which answers for 0.3 too. Cell (3, 1) holds
        // none and gives null.
        EXPECT_EQ(manager->getEffectTemplate(c.attacker, c.defender, 0.3f), c.effect ? spark : nullptr);
        EXPECT_EQ(manager->getDamageForMaterial(c.attacker), c.damage);
        EXPECT_EQ(manager->getFrictionForMaterial(c.attacker), c.friction);
        EXPECT_EQ(manager->getElasticityForMaterial(c.attacker), c.elasticity);
        EXPECT_EQ(manager->getResistanceForMaterial(c.attacker), c.resistance);
        const IMaterialManager::Surface surface = manager->getSurfaceForMaterial(c.attacker);
        EXPECT_EQ(surface.friction, c.friction);
        EXPECT_EQ(surface.elasticity, c.elasticity);
        EXPECT_EQ(surface.resistance, c.resistance);
    }
}

TEST_F(Materials, CellsByAttackAndDefenceGroupNeverForNone) {
    // An attacker without an attack group finds no cell, whatever cells exist.
    define(1, 0, -1, 0, 1, 0, 0.01f);
    // Both materials have defence group 0, but material 1 has no attack group, so it can be hit
    // through cell (0, 0) and cannot hit through it.
    define(2, 0, 0, 0, 1, 0, 0.01f);
    manager->setAttGroup(0);
    manager->setCell(0, 4.0f);
    manager->setAttGroup(MaterialNone);
    manager->setCell(0, 5.0f);  // no attack group: nothing happens
    // Still 4, so the setCell made without an attack group did not touch the existing cell.
    EXPECT_EQ(manager->getDamageMod(2, 2), 4.0f);
    EXPECT_EQ(manager->getDamageMod(1, 2), 0.0f);
    EXPECT_EQ(manager->getDamageMod(2, 1), 4.0f);

    // One missing group is enough for null, even from the creating call, and even though cell (0,
    // 0) exists.
    EXPECT_EQ(manager->getCell(MaterialNone, 0), nullptr);
    EXPECT_EQ(manager->getCreateCell(0, MaterialNone), nullptr);
    EXPECT_EQ(manager->getCreateCell(), nullptr);
    // getCell finds and never makes; getCreateCell makes a default cell once.
    EXPECT_EQ(manager->getCell(5, 6), nullptr);
    // Asked twice, since a first lookup that quietly made the cell would show in the second.
    EXPECT_EQ(manager->getCell(5, 6), nullptr);
    manager->setAttGroup(5);
    manager->setDefGroup(6);
    EXPECT_EQ(manager->getCell(), nullptr);
    MMCell* made = manager->getCreateCell();
    ASSERT_NE(made, nullptr);
    // A new cell starts at 1, while a missing one answers with the default modifier, 0 here.
    // Making a cell therefore changes the damage even before a value is set.
    EXPECT_EQ(made->damageMod, 1.0f);
    EXPECT_EQ(manager->getCreateCell(5, 6), made);
    EXPECT_EQ(manager->getCell(), made);
    // setCell keeps the selected defence group.
    manager->setCell(8, 2.0f);
    EXPECT_EQ(manager->getDefGroup(), 6u);
    EXPECT_EQ(manager->getCell(5, 8)->damageMod, 2.0f);
    // Despite its name, removeAll leaves the cells in place with their values.
    manager->removeAll();
    EXPECT_EQ(manager->getCell(5, 8)->damageMod, 2.0f);
}

// Callers may hold pointers to records and cells while others are added, so storage must not move
// existing elements as it grows.
TEST_F(Materials, RecordsAndCellsStayWhereTheyAre) {
    define(3, 1, 1, 5.0f, 0.5f, 0.5f, 0.5f);
    const Material* record = manager->getMaterialPtr(3);
    const MMCell* cell = manager->getCreateCell(1, 1);
    for (uint32_t i = 0; i < 2000; ++i) {
        // Indexes run 1, 8, 15 up to 13994, reaching both the flat table and the range beyond it.
        // Index 3 is not among them, so its record is not selected again in the loop.
        manager->setMaterial(i * 7 + 1);
        // Each i gives a different defence group and so a different cell. At i = 1 this is the
        // existing cell (1, 1), which must be found and not replaced.
        manager->getCreateCell(i % 50, i);
    }
    // Selecting an existing record keeps its values.
    manager->setMaterial(3);
    EXPECT_EQ(manager->getMaterialPtr(), record);
    EXPECT_EQ(record->damage, 5.0f);
    EXPECT_EQ(manager->getCell(1, 1), cell);
    manager->removeAll();
    EXPECT_EQ(manager->getMaterialPtr(3), record);
}

TEST_F(Materials, EffectTemplatesByKey) {
    MMCell cell;
    EXPECT_EQ(cell.getEffectTemplate(0.5f), nullptr);
    cell.setEffectTemplate("nothingOfThatName", 0.5f);  // ignored silently
    EXPECT_TRUE(cell.effectTemplates.empty());
    const IObjectTemplate* low = effect("low");
    const IObjectTemplate* high = effect("high");
    const IObjectTemplate* other = effect("other");

    // One entry answers whatever x is.
    cell.setEffectTemplate("high", 1.0f);
    for (float x : {0.2f, -4.0f, 9.0f}) EXPECT_EQ(cell.getEffectTemplate(x), high) << x;

    // With keys 0.3 and 0.8 the answer is the smallest key not below x, or the largest key if
    // there is none: 0.5 gives high, 0.1 gives low, 2 gives high.
    MMCell two;
    two.setEffectTemplate("low", 0.3f);
    two.setEffectTemplate("high", 0.8f);
    two.setEffectTemplate("other", 0.8f);  // the key keeps its first template
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with every number, so as a map key it would break the ordering that
    // lookups rely on.
    two.setEffectTemplate("other", nan);  // refused
    EXPECT_EQ(two.effectTemplates.size(), 2u);
    const struct {
        float x;
        const IObjectTemplate* expected;
    } cases[] = {{0.5f, high}, {0.1f, low},  {2.0f, high}, {0.3f, low}, {0.8f, high},
                 {0.0f, low},  {-1.0f, low}, {1.0f, high}, {nan, low}};
    for (const auto& c : cases) EXPECT_EQ(two.getEffectTemplate(c.x), c.expected) << c.x;
    // Keys above 1 are reached only by the largest-key rule.
    two.setEffectTemplate("other", 5.0f);
    EXPECT_EQ(two.getEffectTemplate(0.9f), other);
    EXPECT_EQ(two.getEffectTemplate(3.0f), other);
    // The exact text also shows that the unknown name and the repeated key were passed over
    // without a message.
    EXPECT_EQ(world.takeChannel(),
              "\nSTREAM_WARNING: MaterialManager.setEffectTemplate other: the key is not a number");
}

TEST_F(Materials, TheTableAsScriptLines) {
    EXPECT_EQ(manager->materialListText(), "");
    // Material 7 is defined before 0, group 1 filled before 0, and cell 4 before 2, so the
    // expected text shows sorting by number and not by order of definition.
    define(7, 2, 1, 3.0f, 0.75f, 0.5f, 0.25f);
    define(0, -1, -1, 0.0f, 1.0f, 0.0f, 0.01f);
    effect("dust");
    effect("spark");
    manager->setAttGroup(1);
    manager->setCell(4, 0.5f, "spark");
    // Added after spark but printed before it, as effects are listed by rising key, 0.25 before 1.
    manager->getCreateCell(1, 4)->setEffectTemplate("dust", 0.25f);
    manager->setCell(2, 1.5f);
    manager->setAttGroup(0);
    manager->setCell(0, 2.0f);
    // Put straight into the map, because setEffectTemplate ignores names it cannot find. The text
    // must pass over this entry, leaving cell (0, 0) with its setCell line alone.
    manager->getCreateCell(0, 0)->effectTemplates.emplace(0.5f, nullptr);  // an entry without a template
    // Materials come first, then the cells under one attGroup line per attack group, with floats
    // written to six decimals.
    EXPECT_EQ(manager->materialListText(),
              "MaterialManager.material 0\n"
              "MaterialManager.materialDefGroup -1\n"
              "MaterialManager.materialAttGroup -1\n"
              "MaterialManager.materialDamage 0.000000\n"
              "MaterialManager.materialFriction 1.000000\n"
              "MaterialManager.materialElasticity 0.000000\n"
              "MaterialManager.materialResistance 0.010000\n"
              "MaterialManager.material 7\n"
              "MaterialManager.materialDefGroup 2\n"
              "MaterialManager.materialAttGroup 1\n"
              "MaterialManager.materialDamage 3.000000\n"
              "MaterialManager.materialFriction 0.750000\n"
              "MaterialManager.materialElasticity 0.500000\n"
              "MaterialManager.materialResistance 0.250000\n"
              "MaterialManager.attGroup 0\n"
              "MaterialManager.setCell 0 2.000000\n"
              "MaterialManager.attGroup 1\n"
              "MaterialManager.setCell 2 1.500000\n"
              "MaterialManager.setCell 4 0.500000\n"
              "MaterialManager.setEffectTemplate dust 0.250000\n"
              "MaterialManager.setEffectTemplate spark 1.000000\n");
}

}  // namespace
