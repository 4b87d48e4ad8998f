// The template base module's script commands: the registration table, the reading and writing
// rules and which kinds accept which command (one table of lines and answers), the listing of the
// active ObjectTemplate methods, and templates of every base kind read back from their own script.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/Camera.h"
#include "Engine/WorldObjTemplBase/FreeCamera.h"
#include "Engine/WorldObjTemplBase/SpawnPoint.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Golden.h"
#include "SimpleWorld.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"
#include "Engine/WorldObjTemplBase/EntryPoint.h"

using namespace simple_world;
using korrin_test::runLine;

namespace {

// One line a binding: object, method, kind, argument counts, argument and result types, access and
// whether it is dynamic.
std::string registrationTable() {
    std::ostringstream out;
    for (ConsoleObject* b : objTemplBaseCommandList()) {
        out << b->getObjectName() << "." << b->getFunctionName() << " kind " << b->getType() << " args "
            << b->getMinNoArgs() << "-" << b->getMaxNoArgs() << " (";
        for (int i = 0; i < b->getMaxNoArgs(); ++i) out << (i ? "," : "") << b->getArgType(i);
        out << ") -> " << b->getReturnType() << " access " << b->getAccess() << (b->isDynamic() ? " dynamic" : "")
            << "\n";
    }
    return out.str();
}

TEST(TemplateCommandsTest, RegistrationTableInOrder) {
    EXPECT_EQ(objTemplBaseCommandList().size(), 104u);
    EXPECT_EQ(registrationTable(), golden("template-commands.txt"));
}

class TemplateCommands : public ::testing::Test {
protected:
    TemplateCommands() {
        // The world module's commands make templates; they come first, as in the module table.
        mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
        mainConsoleObjects.registerConsoleObjects(objTemplBaseCommandList());
    }
    ~TemplateCommands() override {
        FreeCamera::setEnableFreeCamera(false);
        SimpleObject::setDisableSoundScript(false);
    }
    // Runs every line of a script on the main console.
    void runScript(const std::string& text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) runLine(line);
    }
    IObjectTemplate* named(const std::string& name) {
        return const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name));
    }
    template <class T>
    T& kind(const std::string& name, uint32_t classId) {
        return *static_cast<T*>(named(name)->queryImplementation(classId));
    }
    void activate(const std::string& name) { objectTemplateManager->setActiveObjectTemplate(named(name)); }
    // The templates' script, in creation order.
    std::string saveAll(const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names) text += scriptText(static_cast<ObjectTemplate*>(named(name)));
        return text;
    }

    SimpleWorld world;
};

// Lines and their answers, run in order; a null answer is not checked.
struct Step {
    const char* line;
    const char* answer;
};

constexpr const char* kUnknown = "Unknown object or method!";

TEST_F(TemplateCommands, ReadingWritingAndAcceptingKinds) {
    const Step steps[] = {
        // Switches work without a template; template commands do not.
        {"Game.EnableFreeCamera 1", ""},
        {"Game.EnableFreeCamera", "1"},
        {"Sound.disableSoundScript", "0"},
        {"ObjectTemplate.cullRadiusScale", kUnknown},
        {"ObjectTemplate.hitPoints 3", kUnknown},
        // A simple object template.
        {"ObjectTemplate.create SimpleObject prop", nullptr},
        {"ObjectTemplate.hitPoints 12.2", ""},
        {"ObjectTemplate.hitPoints", "13"},
        {"ObjectTemplate.maxHitPoints 12.2", ""},
        {"ObjectTemplate.maxHitPoints", "13"},
        {"ObjectTemplate.grip 300", ""},
        {"ObjectTemplate.grip", "44"},
        {"ObjectTemplate.hasArmor 1", ""},
        {"ObjectTemplate.hasArmor true", ""},
        {"ObjectTemplate.hasArmor", "0"},
        {"ObjectTemplate.hasArmor 2", ""},
        {"ObjectTemplate.hasArmor", "0"},
        {"ObjectTemplate.physicsFrequency 2.7", ""},
        {"ObjectTemplate.physicsFrequency", "2"},
        {"ObjectTemplate.dragOffset 1/2/3", ""},
        {"ObjectTemplate.dragOffset", "1/2/3"},
        {"ObjectTemplate.dragOffset 1,2", ""},
        {"ObjectTemplate.dragOffset", "1/2/0"},
        {"ObjectTemplate.dragOffset 5", ""},
        {"ObjectTemplate.dragOffset", "5/0/0"},
        {"ObjectTemplate.dragOffset \"1 2 3\"", ""},
        {"ObjectTemplate.dragOffset", "1/3/0"},
        {"ObjectTemplate.mass 1234567", ""},
        {"ObjectTemplate.mass", "1.23457e+06"},
        {"ObjectTemplate.mesh tree", ""},
        {"ObjectTemplate.geometry", "MRMMesh:tree"},
        {"ObjectTemplate.mesh", ""},
        {"ObjectTemplate.resetWhenRemoved 1", ""},
        {"ObjectTemplate.canBeRepairedAndDestroyed", "1"},
        {"ObjectTemplate.canBeRepairedAndDestroyed 0", ""},
        {"ObjectTemplate.resetWhenRemoved 0", ""},
        {"ObjectTemplate.canBeRepairedAndDestroyed", "0"},
        {"ObjectTemplate.fadeAtTimeToLiveAfterDeath 0", ""},
        {"ObjectTemplate.timeToStartFadeAfterDeath 5", ""},
        {"ObjectTemplate.fadeAtTimeToLiveAfterDeath", "1"},
        {"ObjectTemplate.addToCollisionGroup 1", ""},
        {"ObjectTemplate.addToCollisionGroup 4", ""},
        {"ObjectTemplate.aiTemplate \"scout heavy\"", ""},
        {"ObjectTemplate.aiTemplate", "scout"},
        {"ObjectTemplate.setNetworkableInfo propInfo", ""},
        {"ObjectTemplate.networkableInfo", "propInfo"},
        {"ObjectTemplate.getCullRadiusScale", "1"},
        {"ObjectTemplate.minRotation 0/0/90", kUnknown},
        {"ObjectTemplate.addTemplate wheel", kUnknown},
        {"ObjectTemplate.addArmorEffect 1 smoke", "Too few arguments, the min no of arguments is 3!"},
        {"ObjectTemplate.mass 1 2", "Properties only takes one argument!"},
        // A plain bundle: records, but no rotation settings.
        {"ObjectTemplate.create Bundle cart", nullptr},
        {"ObjectTemplate.minRotation 0/0/90", kUnknown},
        {"ObjectTemplate.listTemplates", ""},
        {"ObjectTemplate.addTemplate a", ""},
        {"ObjectTemplate.addTemplate b", ""},
        {"ObjectTemplate.listTemplates", "0 a\n1 b\n"},
        {"ObjectTemplate.addTemplate wheel", ""},
        {"ObjectTemplate.setPosition 1/2/3", ""},
        {"ObjectTemplate.getPosition", "1/2/3"},
        {"ObjectTemplate.getPosition 0", "0/0/0"},
        {"ObjectTemplate.setRotation 90/0/0 0", ""},
        // The angles as extracted from the record's matrix: the pitch of a pure yaw is a negative zero.
        {"ObjectTemplate.getRotation 0", "90/-0/0"},
        {"ObjectTemplate.getRotation 9", "0/0/0"},
        {"ObjectTemplate.setInputId 3", ""},
        // Removing the first record moves the others down; the active record index stays 2.
        {"ObjectTemplate.removeTemplate 0", ""},
        {"ObjectTemplate.listTemplates", "0 b\n1 wheel\n"},
        {"ObjectTemplate.getTemplate", ""},
        {"ObjectTemplate.setActiveTemplate 7", ""},
        {"ObjectTemplate.getTemplate", ""},
        {"ObjectTemplate.setActiveTemplate 1", ""},
        {"ObjectTemplate.getTemplate", "wheel"},
        {"ObjectTemplate.getPosition", "1/2/3"},
        {"ObjectTemplate.removeTemplate 5", ""},
        {"ObjectTemplate.listTemplates", "0 b\n1 wheel\n"},
        {"ObjectTemplate.setExplodePartAtDestroy true", ""},
        // A free camera is a bundle but not a camera.
        {"ObjectTemplate.create FreeCamera flyer", nullptr},
        {"ObjectTemplate.CVMInside 1", kUnknown},
        {"ObjectTemplate.minRotation 0/0/90", kUnknown},
        {"ObjectTemplate.addTemplate lens", ""},
        // Rotational bundles and cameras.
        {"ObjectTemplate.create RotationalBundle turret", nullptr},
        {"ObjectTemplate.setMinRotation 0/0/-45", ""},
        {"ObjectTemplate.minRotation", "0/0/-45"},
        {"ObjectTemplate.lesserYawAtSpeed 2.5", ""},
        {"ObjectTemplate.lesserYawAtSpeed 0", ""},
        {"ObjectTemplate.lesserYawAtSpeed", "2.5"},
        {"ObjectTemplate.CVMInside 1", kUnknown},
        {"ObjectTemplate.create Camera view", nullptr},
        {"ObjectTemplate.minRotation 0/0/90", ""},
        {"ObjectTemplate.minRotation", "0/0/90"},
        {"ObjectTemplate.CVMInside 0", ""},
        {"ObjectTemplate.CVMInside", "0"},
        {"ObjectTemplate.pcoId 4", ""},
        {"ObjectTemplate.pcoId", "4"},
        // Entry and spawn points take the simple object settings, and only their own.
        {"ObjectTemplate.create EntryPoint door", nullptr},
        {"ObjectTemplate.attachToListener 1", ""},
        {"ObjectTemplate.attachToListener", "1"},
        {"ObjectTemplate.setEntryRadius 4.5", ""},
        {"ObjectTemplate.setSpawnId 3", kUnknown},
        {"ObjectTemplate.addTemplate a", kUnknown},
        {"ObjectTemplate.create SpawnPoint start", nullptr},
        {"ObjectTemplate.attachToListener 1", ""},
        {"ObjectTemplate.setSpawnPositionOffset 1/2", ""},
        {"ObjectTemplate.setSpawnId 4294967295", ""},
        {"ObjectTemplate.setSpawnId 4294967296", nullptr},  // beyond 32 bits: refused, the id kept
        {"ObjectTemplate.setEntryRadius 2", kUnknown},
    };
    for (const Step& step : steps) {
        const std::string answer = runLine(step.line);
        if (step.answer != nullptr) {
            EXPECT_EQ(answer, step.answer) << step.line;
        }
    }
    auto& prop = kind<SimpleObjectTemplate>("prop", CID_SimpleObjectTemplate);
    EXPECT_EQ(prop.getCollisionGroup(), 5u);
    EXPECT_FALSE(prop.getHasArmor());
    auto& cart = kind<BundleTemplate>("cart", CID_BundleTemplate);
    EXPECT_FALSE(cart.getExplodePartAtDestroy());
    EXPECT_EQ(cart.getInputId(1), 3);  // the record "wheel" took the input id before the removal
    EXPECT_EQ(kind<BundleTemplate>("flyer", CID_BundleTemplate).listTemplates(), "0 lens\n");
    EXPECT_FLOAT_EQ(kind<EntryPointTemplate>("door", CID_EntryPointTemplate).getEntryRadius(), 4.5f);
    auto& start = kind<SpawnPointTemplate>("start", CID_SpawnPointTemplate);
    EXPECT_EQ(start.getSpawnPositionOffset().x, 1.0f);
    EXPECT_EQ(start.getSpawnPositionOffset().y, 2.0f);
    EXPECT_EQ(start.getSpawnPositionOffset().z, 0.0f);
    EXPECT_EQ(start.getSpawnId(), 4294967295u);
    EXPECT_TRUE(start.getAttachToListener());
}

TEST_F(TemplateCommands, TheActiveRecordIndexIsSharedByAllBundleTemplates) {
    runScript(
        "ObjectTemplate.create Bundle six\n"
        "ObjectTemplate.addTemplate r0\nObjectTemplate.addTemplate r1\nObjectTemplate.addTemplate r2\n"
        "ObjectTemplate.addTemplate r3\nObjectTemplate.addTemplate r4\nObjectTemplate.addTemplate r5\n"
        "ObjectTemplate.create Bundle two\n"
        "ObjectTemplate.addTemplate r0\nObjectTemplate.addTemplate r1\n"
        "ObjectTemplate.create Bundle five\n"
        "ObjectTemplate.addTemplate r0\nObjectTemplate.addTemplate r1\nObjectTemplate.addTemplate r2\n"
        "ObjectTemplate.addTemplate r3\nObjectTemplate.addTemplate r4\n");
    ASSERT_EQ(BundleTemplate::getActiveMemberId(), 4);
    activate("six");
    EXPECT_EQ(runLine("ObjectTemplate.setPosition 7/7/7"), "");
    activate("two");
    EXPECT_EQ(runLine("ObjectTemplate.setPosition 8/8/8"), "");
    EXPECT_EQ(runLine("ObjectTemplate.getTemplate"), "");
    auto& six = kind<BundleTemplate>("six", CID_BundleTemplate);
    auto& two = kind<BundleTemplate>("two", CID_BundleTemplate);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(six.getPosition(i).x, i == 4 ? 7.0f : 0.0f) << i;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(two.getPosition(i).x, 0.0f) << i;
    // Removing and clearing records leaves the index as it is.
    activate("six");
    runScript("ObjectTemplate.removeTemplate 0\nObjectTemplate.clearTemplateList\n");
    EXPECT_EQ(BundleTemplate::getActiveMemberId(), 4);
    EXPECT_EQ(runLine("ObjectTemplate.getTemplate"), "");
}

TEST_F(TemplateCommands, ActiveMethodsListTheNetworkableInfoTwiceForSimpleKinds) {
    ConsoleObjects registry;
    registry.registerConsoleObjects(worldModuleCommandList());
    registry.registerConsoleObjects(objTemplBaseCommandList());
    EXPECT_EQ(io::activeMethodsOf(registry, "ObjectTemplate"), "create\nlistTemplateClasses\n");
    runLine("ObjectTemplate.create SimpleObject prop");
    EXPECT_EQ(io::activeMethodsOf(registry, "ObjectTemplate"), golden("active-methods-simple-object.txt"));
}

// One template of each base kind with settings away from their defaults.
const char* const kEveryKind =
    "ObjectTemplate.create SimpleObject crate\n"
    "ObjectTemplate.setNetworkableInfo crateInfo\n"
    "ObjectTemplate.createNotInGrid 1\n"
    "ObjectTemplate.geometry crate_m1\n"
    "ObjectTemplate.hasMobilePhysics 1\n"
    "ObjectTemplate.drag 0.5\n"
    "ObjectTemplate.dragOffset 0/0.25/0\n"
    "ObjectTemplate.mass 120\n"
    "ObjectTemplate.inertiaModifier 2/1/1\n"
    "ObjectTemplate.hasCollisionPhysics 1\n"
    "ObjectTemplate.hasResponsePhysics 1\n"
    "ObjectTemplate.hasArmor 1\n"
    "ObjectTemplate.hitPoints 40.5\n"
    "ObjectTemplate.maxHitPoints 50\n"
    "ObjectTemplate.material 12\n"
    "ObjectTemplate.criticalDamage 5\n"
    "ObjectTemplate.addArmorEffect 1 smoke 0/1/0\n"
    "ObjectTemplate.damageFromWater 1\n"
    "ObjectTemplate.grip c_PGFRollGrip\n"
    "ObjectTemplate.aiTemplate crateAi\n"
    "ObjectTemplate.hasDynamicShadow 1\n"
    "ObjectTemplate.explosionRadius 3\n"
    "ObjectTemplate.explosionForceMax 250\n"
    "ObjectTemplate.create Bundle jeep\n"
    "ObjectTemplate.hasMobilePhysics 1\n"
    "ObjectTemplate.addTemplate jeepDoor\n"
    "ObjectTemplate.setInputId 2\n"
    "ObjectTemplate.setPosition 1/0.5/-2\n"
    "ObjectTemplate.setRotation 90/0/0\n"
    "ObjectTemplate.addTemplate turret\n"
    "ObjectTemplate.setPosition 0/1.5/0\n"
    "ObjectTemplate.create RotationalBundle turret\n"
    "ObjectTemplate.setMinRotation -180/-10/0\n"
    "ObjectTemplate.setMaxRotation 180/30/0\n"
    "ObjectTemplate.setMaxSpeed 2/1/1\n"
    "ObjectTemplate.setInputToYaw c_PIMouseLookX\n"
    "ObjectTemplate.setInputToPitch c_PIMouseLookY\n"
    "ObjectTemplate.setAutomaticReset 1\n"
    "ObjectTemplate.lesserYawAtSpeed 0.5\n"
    "ObjectTemplate.create Camera turretView\n"
    "ObjectTemplate.setPivotPosition 0/2/0\n"
    "ObjectTemplate.setHasTarget 1\n"
    "ObjectTemplate.cameraId 2\n"
    "ObjectTemplate.CVMFlyBy 0\n"
    "ObjectTemplate.CVMTrace 1\n"
    "ObjectTemplate.outsideHudOffset 0/0.1/0\n"
    "ObjectTemplate.create FreeCamera flyer\n"
    "ObjectTemplate.setNetworkableInfo flyerInfo\n"
    "ObjectTemplate.addTemplate lens\n"
    "ObjectTemplate.setPosition 0/0/0.5\n"
    "ObjectTemplate.create EntryPoint jeepDoor\n"
    "ObjectTemplate.createInvisible 1\n"
    "ObjectTemplate.setEntryRadius 2.5\n"
    "ObjectTemplate.create SpawnPoint start\n"
    "ObjectTemplate.setSpawnRotation 90/0/0\n"
    "ObjectTemplate.setSpawnPositionOffset 0/1/0\n"
    "ObjectTemplate.setSpawnPreventionDelay 4\n"
    "ObjectTemplate.setSpawnId 7\n";

TEST_F(TemplateCommands, EveryBaseKindReadsBackFromItsOwnScript) {
    // The grip and input names are console constants, published by the physics and IO modules.
    io::addConstantHelper("c_PGFRollGrip", 2);
    io::addConstantHelper("c_PIMouseLookX", io::PIMouseLookX);
    io::addConstantHelper("c_PIMouseLookY", io::PIMouseLookY);
    const std::vector<std::string> names = {"crate", "jeep", "turret", "turretView", "flyer", "jeepDoor", "start"};
    runScript(kEveryKind);
    const std::string first = saveAll(names);
    EXPECT_EQ(first, golden("every-kind.con"));
    EXPECT_EQ(world.takeChannel(), "");
    // A fresh world of templates.
    objectTemplateManager->deleteAll();
    ASSERT_EQ(named("crate"), nullptr);
    runScript(first);
    EXPECT_EQ(saveAll(names), first);
    EXPECT_EQ(world.takeChannel(), "");
}

// The AI template's name is written back unquoted: a name that could not read back so is refused
// when it is set, and an empty name writes no line.
TEST_F(TemplateCommands, AnAiTemplateNameReadsBackOrIsRefused) {
    runScript("ObjectTemplate.create SimpleObject crate\nObjectTemplate.aiTemplate Soldier\n");
    world.takeChannel();
    // A control character reaches the command (the console refuses quotes and unknown constants).
    EXPECT_EQ(runLine("ObjectTemplate.aiTemplate So\x01ldier"), "");
    EXPECT_NE(world.takeChannel().find("cannot be kept in a script"), std::string::npos);
    EXPECT_EQ(runLine("ObjectTemplate.aiTemplate"), "Soldier");
    const std::string first = saveAll({"crate"});
    EXPECT_NE(first.find("ObjectTemplate.aiTemplate Soldier\n"), std::string::npos) << first;
    objectTemplateManager->deleteAll();
    runScript(first);
    EXPECT_EQ(saveAll({"crate"}), first);
    runLine("ObjectTemplate.aiTemplate \"\"");
    EXPECT_EQ(saveAll({"crate"}).find("aiTemplate"), std::string::npos);
    EXPECT_EQ(world.takeChannel(), "");
}

// Template names, bundle member names and armour effect names are written back as words: an
// empty one, or one a script could not read back, is refused where it is set with one warning,
// and nothing else changes: a refused create leaves no active template, a refused member leaves
// no active record for the record commands that follow.
TEST_F(TemplateCommands, NamesWrittenAsWordsAreRefusedWhenTheyCouldNotReadBack) {
    const std::string refusal =
        "\" refused: an empty name, or one with a blank, a quote, a control character or a "
        "beginning of \"v_\" or \"c_\", cannot be kept in a script";
    runScript(
        "ObjectTemplate.create Bundle crate\nObjectTemplate.hasArmor 1\nObjectTemplate.addTemplate lid\n"
        "ObjectTemplate.addArmorEffect 1 smoke 0/1/0\n");
    world.takeChannel();
    const std::string before = saveAll({"crate"});
    const struct {
        std::string line, warning;
    } cases[] = {
        {"ObjectTemplate.create SimpleObject \"\"", "ObjectTemplate.create: \"" + refusal},
        {"ObjectTemplate.create SimpleObject bo\x01x", "ObjectTemplate.create: \"bo\\x01x" + refusal},
        {"ObjectTemplate.addTemplate \"\"", "ObjectTemplate.addTemplate: \"" + refusal},
        {"ObjectTemplate.addTemplate hin\x7fge", "ObjectTemplate.addTemplate: \"hin\\x7fge" + refusal},
        {"ObjectTemplate.addArmorEffect 2 \"\" 1/1/1", "ObjectTemplate.addArmorEffect: \"" + refusal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        activate("crate");
        runLine(c.line);
        // Would move the crate's active record "lid" if a refused line had left it active.
        runLine("ObjectTemplate.setPosition 5/5/5");
        EXPECT_EQ(world.takeChannel(), "\nSTREAM_WARNING: " + c.warning);
        EXPECT_EQ(saveAll({"crate"}), before);
    }
    EXPECT_EQ(named(""), nullptr);
    // A name of a word is taken, and its script reads back.
    runLine("ObjectTemplate.create SimpleObject box");
    EXPECT_EQ(runLine("ObjectTemplate.name"), "box");
    objectTemplateManager->deleteAll();
    runScript(before);
    EXPECT_EQ(saveAll({"crate"}), before);
    EXPECT_EQ(world.takeChannel(), "");
}

}  // namespace
