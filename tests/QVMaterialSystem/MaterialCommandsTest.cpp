// The material system module: its classes, the global manager start-up makes from them, the
// armour pool its init and close bring, and the "MaterialManager" commands with their activity
// rules, as script lines on the main console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/Core/MemoryPool.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "QVMaterialSystem/Module/MaterialManager.h"
#include "QVMaterialSystem/Module/QVMaterialSystemModule.h"
#include "engine/console/ConsoleObject.h"

using namespace simple_world;
using korrin_test::runLine;

namespace {

// The world, the module registered with its class manager and initialised, no manager yet.
struct Module : ::testing::Test {
    // Both members are built before this body runs. The pool is reached through static functions
    // of Armor, so it is shared between fixtures; closing it first means a pool seen later can
    // only come from init.
    Module() {
        Armor::closeMemory();  // the module's init makes the pool
        // Drops the text written so far, so the exact comparisons of the channel below start from
        // empty.
        world.takeChannel();
        classManager->registerServer(module);
        module->init();
    }
    // Undoes the set-up while world is still alive, as members are destroyed after this body. The
    // manager goes first, while the module that supplies its class is still initialised and
    // registered.
    ~Module() override {
        if (materialManager != nullptr) materialManager->release();
        // The pointer is global and outlives the fixture. Left set, it would make the next test
        // start with a released manager and release it a second time.
        materialManager = nullptr;
        module->close();
        classManager->unregisterServer(module);
        module->release();
    }
    SimpleWorld world;
    // Held by reference count: the destructor ends it with release(), not delete.
    QVMaterialSystemModule* module = new QVMaterialSystemModule();
};

// The console's answer when no manager exists, and also when one exists but the command's activity
// rule is not met, for example a material property with no current record.
constexpr const char* kRefused = "Unknown object or method!";

TEST_F(Module, ClassesTheGlobalManagerAndThePool) {
    std::vector<ClassRegInfo> classes;
    module->getClassList(classes);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].classId, 50341u);
    EXPECT_EQ(classes[0].className, "vosk.zarn.world.Armor");
    EXPECT_EQ(classes[1].classId, 50351u);
    EXPECT_EQ(classes[1].className, "vosk.zarn.world.MaterialManager");
    std::vector<SingletonRegInfo> singletons;
    module->getSingletonList(singletons);
    EXPECT_TRUE(singletons.empty());

    // Twice: the first manager goes, exactly one is left.
    EXPECT_EQ(runLine("MaterialManager.material"), kRefused);
    setMaterialManager(CID_MaterialManager);
    ASSERT_NE(materialManager, nullptr);
    // Record 3 marks the first manager. The second must answer null for it, which shows that a
    // fresh manager replaced the old one.
    materialManager->setMaterial(3);
    setMaterialManager(CID_MaterialManager);
    ASSERT_NE(materialManager, nullptr);
    EXPECT_EQ(materialManager->getMaterialPtr(3), nullptr);
    setMaterialManager(12345);  // unknown: no manager, every command refused
    EXPECT_EQ(materialManager, nullptr);
    // Property reads, a property write and methods, with argument counts the commands accept, so
    // the refusal comes from the absent manager and not from the argument check.
    for (const char* line : {"MaterialManager.material", "MaterialManager.attGroup 1", "MaterialManager.setCell 1 2",
                             "MaterialManager.getDamageMod 1 2", "MaterialManager.dumpMaterialList"})
        EXPECT_EQ(runLine(line), kRefused) << line;

    // The armour class: made from the pool, reported as not in use; no pool, no armour.
    ASSERT_NE(Armor::memoryPool(), nullptr);
    IBase* armour = classManager->createInstance(CID_Armor, IID_IArmor, nullptr);
    ASSERT_NE(armour, nullptr);
    // The whole text is compared, so nothing else may have reached the channel since the
    // constructor emptied it, including the manager changes above.
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: Not in use any more!");
    // The instance was asked for as IArmor, so the cast goes down through that interface to reach
    // the class's own getters.
    auto* made = static_cast<Armor*>(static_cast<IArmor*>(armour));
    EXPECT_TRUE(made->getDamageEffects().empty());
    EXPECT_EQ(made->getHitPoints(), 10.0f);
    armour->release();
    // A known class with an unknown interface id yields null. The channel is emptied after it, so
    // that the next comparison sees the pool message alone.
    EXPECT_EQ(classManager->createInstance(CID_Armor, 12345, nullptr), nullptr);
    world.takeChannel();
    // Closing drops the pool but leaves the class registered, so the request still reaches the
    // armour class and fails there with its memory message.
    module->close();
    EXPECT_EQ(Armor::memoryPool(), nullptr);
    EXPECT_EQ(classManager->createInstance(CID_Armor, IID_IArmor, nullptr), nullptr);
    EXPECT_EQ(world.takeChannel(), "\nSTREAM_ERROR: mem err");
    // A closed module can be initialised again, and the destructor then closes an initialised
    // module as in the other tests.
    module->init();
    EXPECT_NE(Armor::memoryPool(), nullptr);
}

// Every command in registration order: name, kind, argument counts and type names.
TEST_F(Module, TheFourteenCommands) {
    // args lists maxArgs names, optional ones included: setCell takes 2 or 3 arguments and so has
    // three names.
    const struct {
        const char* method;
        int kind, minArgs, maxArgs;
        const char* result;
        std::vector<std::string> args;
    } rows[] = {
        {"material", CTProperty, 0, 1, "unsigned int", {"unsigned int"}},
        {"materialDefGroup", CTProperty, 0, 1, "int", {"int"}},
        {"materialAttGroup", CTProperty, 0, 1, "int", {"int"}},
        {"materialDamage", CTProperty, 0, 1, "float", {"float"}},
        {"materialFriction", CTProperty, 0, 1, "float", {"float"}},
        {"materialElasticity", CTProperty, 0, 1, "float", {"float"}},
        {"materialResistance", CTProperty, 0, 1, "float", {"float"}},
        {"attGroup", CTProperty, 0, 1, "unsigned int", {"unsigned int"}},
        {"defGroup", CTProperty, 0, 1, "unsigned int", {"unsigned int"}},
        {"damageMod", CTProperty, 0, 1, "float", {"float"}},
        {"getDamageMod", CTMethod, 2, 2, "float", {"unsigned int", "unsigned int"}},
        {"setEffectTemplate", CTMethod, 1, 2, "void", {"_STL::string", "float"}},
        {"setCell", CTMethod, 2, 3, "void", {"unsigned int", "float", "_STL::string"}},
        {"dumpMaterialList", CTMethod, 0, 0, "void", {}},
    };
    const std::list<ConsoleObject*>& bindings = materialCommandList();
    // This must stop the test on a mismatch, because row advances with the list and has no bound
    // check of its own.
    ASSERT_EQ(bindings.size(), std::size(rows));
    auto row = std::begin(rows);
    for (ConsoleObject* b : bindings) {
        SCOPED_TRACE(row->method);
        // The object name may differ in case, while the method name must match exactly.
        EXPECT_TRUE(equalsIgnoreCase(b->getObjectName(), "MaterialManager")) << b->getObjectName();
        EXPECT_EQ(std::string(b->getFunctionName()), row->method);
        EXPECT_EQ(b->getType(), row->kind);
        EXPECT_EQ(b->getMinNoArgs(), row->minArgs);
        EXPECT_EQ(b->getMaxNoArgs(), row->maxArgs);
        EXPECT_EQ(std::string(b->getReturnType()), row->result);
        std::vector<std::string> args;
        // Building a std::string from a null pointer is undefined, so a missing type name becomes
        // a visible text that fails the comparison.
        for (int i = 0; i < b->getMaxNoArgs(); ++i) args.push_back(b->getArgType(i) ? b->getArgType(i) : "<null>");
        EXPECT_EQ(args, row->args);
        ++row;
    }
}

// The lines share one manager and build on each other's selections, so their order matters. The
// records behind the answers are then read directly.
TEST_F(Module, ScriptLinesDefineMaterialsAndCells) {
    setMaterialManager(CID_MaterialManager);
    // The effect commands look templates up by name, so these must exist before the lines run.
    const IObjectTemplate* spark = world.createTemplate("SimpleObject", "spark");
    const IObjectTemplate* dust = world.createTemplate("SimpleObject", "dust");
    // Material 2 gets attack group 4 and defence group 6, so "getDamageMod 2 2" reads cell (4, 6):
    // 0 while there is no cell, 1 once damageMod has made it, then 2.5.
    const struct {
        const char* line;
        const char* answer;
    } lines[] = {
        // Material properties need a current record.
        {"MaterialManager.materialDamage", kRefused},
        {"MaterialManager.material", "4294967295"},
        {"MaterialManager.material 2", ""},
        {"MaterialManager.material", "2"},
        {"MaterialManager.materialDamage", "0"},
        {"MaterialManager.materialDamage 2.7", ""},
        {"MaterialManager.materialDamage", "2"},
        {"MaterialManager.materialDamage -3.9", ""},
        {"MaterialManager.materialDamage", "-3"},
        {"MaterialManager.materialFriction 0.7", ""},
        {"MaterialManager.materialFriction", "0.7"},
        {"MaterialManager.materialElasticity 0.25", ""},
        {"MaterialManager.materialResistance", "0.01"},
        {"MaterialManager.materialDefGroup 6", ""},
        {"MaterialManager.materialAttGroup 4", ""},
        {"MaterialManager.materialAttGroup", "4"},
        // Cell commands need both groups; asking makes the cell with the default modifier.
        {"MaterialManager.damageMod", kRefused},
        {"MaterialManager.attGroup 4", ""},
        {"MaterialManager.setEffectTemplate spark", kRefused},
        {"MaterialManager.defGroup 6", ""},
        {"MaterialManager.defGroup", "6"},
        {"MaterialManager.getDamageMod 2 2", "0"},
        {"MaterialManager.damageMod", "1"},
        {"MaterialManager.getDamageMod 2 2", "1"},
        {"MaterialManager.damageMod 2.5", ""},
        {"MaterialManager.getDamageMod 2 2", "2.5"},
        {"MaterialManager.getDamageMod 2 9", "0"},  // no record 9 and no material 0
        {"MaterialManager.setEffectTemplate spark", ""},
        {"MaterialManager.setEffectTemplate dust 0.25", ""},
        {"MaterialManager.setEffectTemplate nothingOfThatName 0.5", ""},
        {"MaterialManager.setCell 8 1.5", ""},
        {"MaterialManager.setCell 9 0.5 spark", ""},
        {"MaterialManager.defGroup", "6"},
        // Too few or too many arguments are refused with a message.
        {"MaterialManager.setCell 8", "Too few arguments, the min no of arguments is 2!"},
        {"MaterialManager.getDamageMod 1", "Too few arguments, the min no of arguments is 2!"},
    };
    for (const auto& l : lines) EXPECT_EQ(runLine(l.line), l.answer) << l.line;

    const Material* m = materialManager->getMaterialPtr(2);
    ASSERT_NE(m, nullptr);
    // The fraction is already lost when the value is stored: -3.9 became -3, cut toward zero.
    EXPECT_EQ(m->damage, -3.0f);
    EXPECT_FLOAT_EQ(m->friction, 0.7f);
    EXPECT_EQ(m->defGroup, 6);
    const MMCell* cell = materialManager->getCell(4, 6);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->damageMod, 2.5f);
    // Spark was given without a key and landed at 1, dust at its own 0.25. The unknown name left
    // no entry at 0.5.
    EXPECT_EQ(cell->effectTemplates, (std::map<float, const IObjectTemplate*>{{0.25f, dust}, {1.0f, spark}}));
    // setCell took its attack group from the selected 4 and its defence group from the argument.
    // Without a template name it adds no effect; with one, as in cell (4, 9), the key is 1.
    EXPECT_EQ(materialManager->getCell(4, 8)->damageMod, 1.5f);
    EXPECT_TRUE(materialManager->getCell(4, 8)->effectTemplates.empty());
    EXPECT_EQ(materialManager->getCell(4, 9)->effectTemplates,
              (std::map<float, const IObjectTemplate*>{{1.0f, spark}}));
}

}  // namespace
