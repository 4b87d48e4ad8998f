/*
 * Exposes the material manager to console scripts and hooks the module's classes, commands and
 * armour pool into start-up and shutdown. The command objects are file statics built around the
 * list from materialCommandList, and init hands that list to the console registry. Each command
 * works on the global materialManager at the time it runs, and its active test guards the pointers
 * its lambda dereferences. Scripts select a material or a pair of groups first, then set values on
 * that selection.
 */
#include "QVMaterialSystem/Module/QVMaterialSystemModule.h"

#include <cmath>
#include <string>

#include "QVMaterialSystem/Module/Armor.h"
#include "QVMaterialSystem/IMaterialManager.h"
#include "QVMaterialSystem/Module/MaterialManager.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/ConsoleUnsignedTypes.h"

namespace vosk::zarn::world {

// A local static is built on first use, so the list exists before the first command object that
// takes it. It is also destroyed after them, because its construction finished earlier.
std::list<ConsoleObject*>& materialCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

bool hasMaterialManager() { return materialManager != nullptr; }
// The material properties work on the current material's record.
bool hasCurrentMaterial() { return materialManager != nullptr && materialManager->getMaterialPtr() != nullptr; }
// The cell commands work on the cell of the current groups; asking makes it.
bool hasCurrentCell() { return materialManager != nullptr && materialManager->getCreateCell() != nullptr; }

// Dereferences without a check, so a binding that uses it must carry kMaterial, whose test has
// already found the record.
Material& current() { return *materialManager->getMaterialPtr(); }
// The same rule holds here with hasCurrentCell, which fails when the manager is null, a group is
// MaterialNone or the cell can't be allocated.
MMCell& currentCell() { return *materialManager->getCreateCell(); }

constexpr ConsoleBindingOptions kManager{.active = &hasMaterialManager};
constexpr ConsoleBindingOptions kMaterial{.active = &hasCurrentMaterial};
constexpr ConsoleBindingOptions kCell{.active = &hasCurrentCell};

// Statics of one file are built from top to bottom, so the class name and access have to stand
// above the bindings they apply to.
SetConsoleClassDefaults sMaterialDefaults("MaterialManager", c_fullAccess);

// Setting this makes the record if needed, which is what opens the material properties below. At
// first the selection is MaterialNone, which has no record, so those stay inactive.
ConsoleProperty<UnsignedInt> sMaterial(
    materialCommandList(), "material", [] { return UnsignedInt(materialManager->getMaterial()); },
    [](UnsignedInt v) { materialManager->setMaterial(uint32_t(v)); }, kManager);
// Writes straight into the record, so the next damage lookup already uses the new group.
ConsoleProperty<int> sMaterialDefGroup(
    materialCommandList(), "materialDefGroup", [] { return int(current().defGroup); },
    [](int v) { current().defGroup = v; }, kMaterial);
ConsoleProperty<int> sMaterialAttGroup(
    materialCommandList(), "materialAttGroup", [] { return int(current().attGroup); },
    [](int v) { current().attGroup = v; }, kMaterial);
// Damage is a whole number: a value set is cut towards zero.
ConsoleProperty<float> sMaterialDamage(
    materialCommandList(), "materialDamage", [] { return current().damage; },
    [](float v) { current().damage = std::trunc(v); }, kMaterial);
// Stored as given, unlike damage, which loses its fraction.
ConsoleProperty<float> sMaterialFriction(
    materialCommandList(), "materialFriction", [] { return current().friction; },
    [](float v) { current().friction = v; }, kMaterial);
ConsoleProperty<float> sMaterialElasticity(
    materialCommandList(), "materialElasticity", [] { return current().elasticity; },
    [](float v) { current().elasticity = v; }, kMaterial);
ConsoleProperty<float> sMaterialResistance(
    materialCommandList(), "materialResistance", [] { return current().resistance; },
    [](float v) { current().resistance = v; }, kMaterial);
// Selects the row for setCell, damageMod and setEffectTemplate, so it must be set before them.
ConsoleProperty<UnsignedInt> sAttGroup(
    materialCommandList(), "attGroup", [] { return UnsignedInt(materialManager->getAttGroup()); },
    [](UnsignedInt v) { materialManager->setAttGroup(uint32_t(v)); }, kManager);
// Only damageMod and setEffectTemplate use this selection; setCell takes its defence group as an
// argument and leaves this one unchanged.
ConsoleProperty<UnsignedInt> sDefGroup(
    materialCommandList(), "defGroup", [] { return UnsignedInt(materialManager->getDefGroup()); },
    [](UnsignedInt v) { materialManager->setDefGroup(uint32_t(v)); }, kManager);
ConsoleProperty<float> sDamageMod(
    materialCommandList(), "damageMod", [] { return currentCell().damageMod; },
    [](float v) { currentCell().damageMod = v; }, kCell);
// The arguments are material indices, not groups; the manager maps them to groups itself and makes
// no cell on the way.
ConsoleMethod<float(UnsignedInt, UnsignedInt)> sGetDamageMod(
    materialCommandList(), "getDamageMod",
    [](UnsignedInt attacker, UnsignedInt defender) {
        return materialManager->getDamageMod(uint32_t(attacker), uint32_t(defender));
    },
    kManager);
// Without a key the template goes under 1.0.
ConsoleMethod<void(const std::string&, float)> sSetEffectTemplate(materialCommandList(), "setEffectTemplate",
                                                                  [](const std::string& name, float key) {
                                                                      // The argument count tells a key left out from a
                                                                      // typed one, so an explicit 0 is stored under 0 and
                                                                      // not under 1.0.
                                                                      const bool keyGiven =
                                                                          ConsoleBindingBase::callArgCount() >= 2;
                                                                      currentCell().setEffectTemplate(
                                                                          name, keyGiven ? key : 1.0f);
                                                                  },
                                                                  {.minArgs = 1, .active = &hasCurrentCell});
ConsoleMethod<void(UnsignedInt, float, const std::string&)> sSetCell(
    materialCommandList(), "setCell",
    [](UnsignedInt defGroup, float damageMod, const std::string& name) {
        // With two arguments only the factor is set and the cell's templates stay as they are; the
        // name is used when a third is given.
        if (ConsoleBindingBase::callArgCount() >= 3)
            materialManager->setCell(uint32_t(defGroup), damageMod, name);
        else
            materialManager->setCell(uint32_t(defGroup), damageMod);
    },
    {.minArgs = 2, .active = &hasMaterialManager});
ConsoleMethod<void()> sDumpMaterialList(
    materialCommandList(), "dumpMaterialList", [] { materialManager->dumpMaterialList(); }, kManager);

}  // namespace

// Ties each class id to its create function, through which the class can be made by id.
void QVMaterialSystemModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_Armor, "vosk.zarn.world.Armor", &Armor::create});
    classes.push_back({CID_MaterialManager, "vosk.zarn.world.MaterialManager", &MaterialManager::create});
}

bool QVMaterialSystemModule::init() {
    // Registers the command list as a whole, so a new command only has to be declared above with
    // that list.
    mainConsoleObjects.registerConsoleObjects(materialCommandList());
    Armor::initMemory();
    return true;
}

// The bindings leave the registry again, so that a restart's init registers them once.
bool QVMaterialSystemModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(materialCommandList());
    Armor::closeMemory();
    return true;
}

}  // namespace vosk::zarn::world
