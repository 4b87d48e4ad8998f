// The vehicle-part module: its classes, script names and constants, the command table, the script
// form of each template (one table of settings and the lines they write), a script using every
// command read back from its own output, and the objects and nodes the templates make.
#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>
#include <string>
#include <vector>

#include "Engine/WorldObject/ObjectMemory.h"
#include "EveryPartCommand.h"
#include "VehicleWorld.h"
#include "engine/console/ConsoleObject.h"

using namespace vehicle_world;

namespace {

TEST(VehicleModule, CommandTableInOrder) {
    std::ostringstream out;
    for (ConsoleObject* b : objTemplVehicleCommandList()) {
        out << b->getObjectName() << "." << b->getFunctionName() << " " << b->getType() << " (";
        for (int i = 0; i < b->getMaxNoArgs(); ++i) out << (i ? "," : "") << b->getArgType(i);
        out << ") " << b->getReturnType() << (b->isDynamic() ? " dynamic" : "") << "\n";
    }
    EXPECT_EQ(out.str(),
              "objectTemplate.engineType 1 (int) int dynamic\n"
              "objectTemplate.torque 1 (float) float dynamic\n"
              "objectTemplate.differential 1 (float) float dynamic\n"
              "objectTemplate.numberOfGears 1 (int) int dynamic\n"
              "objectTemplate.gearUp 1 (float) float dynamic\n"
              "objectTemplate.gearDown 1 (float) float dynamic\n"
              "objectTemplate.gearChangeTime 1 (float) float dynamic\n"
              "objectTemplate.noPropellerEffectAtSpeed 1 (float) float dynamic\n"
              "objectTemplate.setPositionalFixation 0 (Math::Vec3) void dynamic\n"
              "objectTemplate.setAxisFixation 0 (Math::Vec3) void dynamic\n"
              "objectTemplate.strength 1 (float) float dynamic\n"
              "objectTemplate.damping 1 (float) float dynamic\n"
              "objectTemplate.setWaterHeight 0 (float) void dynamic\n"
              "objectTemplate.setDragModifier 0 (float) void dynamic\n"
              "objectTemplate.setHullHeight 0 (float) void dynamic\n"
              "objectTemplate.setFloatMaxLift 0 (float) void dynamic\n"
              "objectTemplate.setFloatMinLift 0 (float) void dynamic\n"
              "objectTemplate.gearDownHeight 1 (float) float dynamic\n"
              "objectTemplate.gearUpHeight 1 (float) float dynamic\n"
              "objectTemplate.gearDownEngineInput 1 (float) float dynamic\n"
              "objectTemplate.gearUpEngineInput 1 (float) float dynamic\n"
              "objectTemplate.listTemplates 0 () _STL::string dynamic\n"
              "objectTemplate.setPitchOffset 0 (float) void dynamic\n"
              "objectTemplate.setPositionOffset 0 (Math::Vec3) void dynamic\n"
              "objectTemplate.setWingLift 0 (float) void dynamic\n"
              "objectTemplate.setFlapLift 0 (float) void dynamic\n"
              "objectTemplate.setRegulateToLift 0 (float) void dynamic\n"
              "objectTemplate.setWingToRegulatorRatio 0 (float) void dynamic\n"
              "Sound.startEngines 1 (bool) bool\n");
}

TEST(VehicleModule, ClassesNamesAndConstants) {
    ObjTemplVehicleModule module;
    std::vector<ClassRegInfo> classes;
    module.getClassList(classes);
    std::ostringstream listed;
    for (const ClassRegInfo& c : classes) listed << c.classId << " " << c.className << "\n";
    EXPECT_EQ(listed.str(),
              "38006 vosk.zarn.world.ObjectTemplate.Engine\n"
              "38008 vosk.zarn.world.ObjectTemplate.FloatingBundle\n"
              "38017 vosk.zarn.world.ObjectTemplate.Spring\n"
              "38019 vosk.zarn.world.ObjectTemplate.Wing\n"
              "38062 vosk.zarn.world.ObjectTemplate.LandingGear\n");
    // Aggregation is refused.
    IBase* outer = reinterpret_cast<IBase*>(&module);
    for (const ClassRegInfo& c : classes) EXPECT_EQ(c.create(IID_IBase, outer), nullptr) << c.classId;

    VehicleWorld v;
    const struct {
        const char* kind;
        uint32_t classId;
    } kinds[] = {{"Bundle", 38001}, {"Engine", 38006}, {"FloatingBundle", 38008},
                 {"Spring", 38017}, {"Wing", 38019},   {"LandingGear", 38062}};
    for (const auto& k : kinds) {
        v.run(std::string("ObjectTemplate.create ") + k.kind + " t" + k.kind);
        const IObjectTemplate* t = objectTemplateManager->getTemplate(std::string("t") + k.kind);
        ASSERT_NE(t, nullptr) << k.kind;
        EXPECT_EQ(t->getClassID(), k.classId);
    }
    const struct {
        const char* constant;
        int value;
    } constants[] = {{"c_ETPlane", 1}, {"c_ETCar", 2},     {"c_ETTank", 6},
                     {"c_ETShip", 9},  {"c_ETRocket", 17}, {"c_ETTorpedo", 25}};
    for (const auto& c : constants) {
        v.run(std::string("ObjectTemplate.create Engine e") + c.constant);
        v.run(std::string("ObjectTemplate.setEngineType ") + c.constant);
        EXPECT_EQ(v.run("ObjectTemplate.getEngineType"), std::to_string(c.value)) << c.constant;
    }
}

TEST(VehicleModule, CommandsActOnlyOnTheirKind) {
    VehicleWorld v;
    v.runAll({"ObjectTemplate.create Wing w", "ObjectTemplate.addTemplate flap"});
    // The wing's own listTemplates answers for a wing; for a plain bundle it is not active.
    ConsoleObject* list = nullptr;
    for (ConsoleObject* b : objTemplVehicleCommandList())
        if (std::string(b->getFunctionName()) == "listTemplates") list = b;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isActive());
    EXPECT_EQ(v.run("ObjectTemplate.listTemplates"), "0 flap\n");
    v.runAll({"ObjectTemplate.create Bundle plain", "ObjectTemplate.addTemplate part"});
    EXPECT_FALSE(list->isActive());
    // A spring setting given to an engine changes nothing.
    v.runAll({"ObjectTemplate.create Engine e", "ObjectTemplate.setStrength 7", "ObjectTemplate.torque 80"});
    EXPECT_EQ(v.templateNamed<EngineTemplate>("e")->getTorque(), 80.0f);
    v.runAll({"ObjectTemplate.create Spring s", "ObjectTemplate.setStrength 7", "ObjectTemplate.torque 90"});
    EXPECT_EQ(v.templateNamed<SpringTemplate>("s")->getStrength(), 7.0f);
    EXPECT_EQ(v.templateNamed<EngineTemplate>("e")->getTorque(), 80.0f);
    // The sound switch is always active.
    v.run("Sound.startEngines 1");
    EXPECT_TRUE(EngineTemplate::getAlwaysPlaySound());
    v.run("Sound.startEngines 0");
}

// The text the template's base kind writes for it (the rotational bundle template's, or the
// bundle template's for a spring).
std::string baseLines(IObjectTemplate* t) {
    auto* stream = new io::MemStream();
    auto* out = static_cast<io::IMemStream*>(stream);
    if (t->getClassID() == CID_SpringTemplate)
        static_cast<SpringTemplate*>(static_cast<ObjectTemplate*>(t))->BundleTemplate::makeScript(out);
    else
        static_cast<RotationalBundleTemplate*>(static_cast<ObjectTemplate*>(t))
            ->RotationalBundleTemplate::makeScript(out);
    std::string text(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    stream->release();
    return text;
}

// The lines a template writes after those of its base.
std::string ownLines(const std::string& kind, std::initializer_list<const char*> settings) {
    VehicleWorld::run("ObjectTemplate.create " + kind + " probe" + kind);
    for (const char* line : settings) VehicleWorld::run(line);
    auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("probe" + kind));
    const std::string text =
        scriptText(static_cast<io::IConsoleSaveable*>(t->queryInterface(io::IID_IConsoleSaveable)));
    const std::string base = baseLines(t);
    if (base.empty() || text.compare(0, base.size(), base) != 0) return "<base differs>" + text;
    return text.substr(base.size());
}

TEST(VehicleModule, ScriptFormOfEachKind) {
    VehicleWorld v;
    const struct {
        const char* kind;
        std::initializer_list<const char*> settings;
        const char* lines;
    } cases[] = {
        {"Engine",
         {},
         "ObjectTemplate.setEngineType \nObjectTemplate.setTorque 60\nObjectTemplate.setDifferential 10\n"},
        {"Engine",
         {"ObjectTemplate.setEngineType c_ETShip", "ObjectTemplate.numberOfGears 9", "ObjectTemplate.gearUp 0.3",
          "ObjectTemplate.gearDown 0.25", "ObjectTemplate.gearChangeTime 0.5",
          "ObjectTemplate.noPropellerEffectAtSpeed 40", "ObjectTemplate.torque 15.9",
          "ObjectTemplate.differential 0.1234567"},
         "ObjectTemplate.setEngineType c_ETShip\nObjectTemplate.setTorque 15.9\nObjectTemplate.setDifferential "
         "0.123457\n"
         "ObjectTemplate.setNumberOfGears 5\nObjectTemplate.setGearUp 0.3\nObjectTemplate.setGearDown 0.25\n"
         "ObjectTemplate.setGearChangeTime 0.5\nObjectTemplate.setNoPropellerEffectAtSpeed 40\n"},
        {"Engine",
         {"ObjectTemplate.setEngineType c_ETTank", "ObjectTemplate.gearUp 0.7", "ObjectTemplate.numberOfGears 0"},
         "ObjectTemplate.setEngineType c_ETTank\nObjectTemplate.setTorque 60\nObjectTemplate.setDifferential 10\n"},
        {"LandingGear", {"ObjectTemplate.gearUpHeight 10"}, "ObjectTemplate.setGearUpHeight 10\n"},
        {"LandingGear",
         {"ObjectTemplate.gearDownHeight 31", "ObjectTemplate.gearDownEngineInput 0.5",
          "ObjectTemplate.gearUpEngineInput 0.9"},
         "ObjectTemplate.setGearDownHeight 31\nObjectTemplate.setGearDownEngineInput 0.5\n"
         "ObjectTemplate.setGearUpEngineInput 0.9\n"},
        {"Spring", {"ObjectTemplate.setPositionalFixation 0/0/5", "ObjectTemplate.setAxisFixation 0/1/3"}, ""},
        {"Spring",
         {"ObjectTemplate.setPositionalFixation 0/2/0", "ObjectTemplate.setAxisFixation 1/1/0",
          "ObjectTemplate.strength 3", "ObjectTemplate.damping 0.25"},
         "ObjectTemplate.setPositionalFixation 0/2/0\nObjectTemplate.setAxisFixation 1/1/0\nObjectTemplate.setStrength "
         "3\n"
         "ObjectTemplate.setDamping 0.25\n"},
        {"Wing", {}, "ObjectTemplate.setPositionOffset 0/0/0\n"},
        {"Wing",
         {"ObjectTemplate.setPitchOffset -4", "ObjectTemplate.setPositionOffset 1/0.5/-2",
          "ObjectTemplate.setWingLift 2", "ObjectTemplate.setFlapLift 0.3", "ObjectTemplate.setRegulateToLift 3"},
         "ObjectTemplate.setPitchOffset -4\nObjectTemplate.setPositionOffset 1/0.5/-2\nObjectTemplate.setWingLift 2\n"
         "ObjectTemplate.setFlapLift 0.3\nObjectTemplate.setRegulateToLift 3\nObjectTemplate.setWingToRegulatorRatio "
         "1\n"},
        // Numbers far from 1 (a number too large to read is read as the largest), as a text stream writes them.
        {"LandingGear",
         {"ObjectTemplate.gearUpHeight -1e30", "ObjectTemplate.gearDownHeight 0.000012345678"},
         "ObjectTemplate.setGearDownHeight 1.23457e-05\nObjectTemplate.setGearUpHeight -1e+30\n"},
        {"Spring",
         {"ObjectTemplate.strength 1e39", "ObjectTemplate.damping -1e39", "ObjectTemplate.setPositionalFixation 1/0/0"},
         "ObjectTemplate.setPositionalFixation 1/0/0\nObjectTemplate.setStrength "
         "3.40282e+38\nObjectTemplate.setDamping -3.40282e+38\n"},
        {"FloatingBundle", {}, ""},
        {"FloatingBundle",
         {"ObjectTemplate.setWaterHeight 2", "ObjectTemplate.setHullHeight 1.5", "ObjectTemplate.setFloatMaxLift 12",
          "ObjectTemplate.setFloatMinLift 8", "ObjectTemplate.setDragModifier 300"},
         "ObjectTemplate.setWaterHeight 2\nObjectTemplate.setHullHeight 1.5\nObjectTemplate.setFloatMaxLift 12\n"
         "ObjectTemplate.setFloatMinLift 8\nObjectTemplate.setDragModifier 300\n"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index++);
        objectTemplateManager->deleteAll();
        v.world.takeChannel();
        EXPECT_EQ(ownLines(c.kind, c.settings), c.lines);
    }
    // The default engine's nameless type line comes with the warning.
    objectTemplateManager->deleteAll();
    v.world.takeChannel();
    ownLines("Engine", {});
    EXPECT_NE(v.world.takeChannel().find("\nSTREAM_WARNING: Error: Unknown EngineType"), std::string::npos);
}

TEST(VehicleModule, APartIsWrittenWholeOrNotAtAll) {
    VehicleWorld v;
    v.runAll({"ObjectTemplate.create Wing w", "ObjectTemplate.setWingLift 2", "ObjectTemplate.addTemplate other"});
    auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("w"));
    auto* saveable = static_cast<io::IConsoleSaveable*>(t->queryInterface(io::IID_IConsoleSaveable));
    const std::string whole = scriptText(saveable);
    ASSERT_NE(whole.find("ObjectTemplate.setWingLift 2\n"), std::string::npos);
    // A stream too small for the base's lines, or for the part's own after them, takes nothing.
    for (const size_t limit : {size_t(10), baseLines(t).size() + 1, whole.size() - 1, whole.size()}) {
        auto* stream = new io::MemStream();
        stream->setSizeLimit(static_cast<uint32_t>(limit));
        const bool written = saveable->makeScript(static_cast<io::IMemStream*>(stream));
        const std::string text(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
        stream->release();
        EXPECT_EQ(written, limit == whole.size()) << limit;
        EXPECT_EQ(text, written ? whole : std::string()) << limit;
    }
}

TEST(VehicleModule, EngineTypeOutsideTheKindsIsRefused) {
    VehicleWorld v;
    v.runAll({"ObjectTemplate.create Engine e", "ObjectTemplate.engineType 26"});
    v.world.takeChannel();
    for (const char* refused : {"ObjectTemplate.engineType 27", "ObjectTemplate.engineType -1"}) {
        v.run(refused);
        EXPECT_EQ(v.world.takeChannel(), "\nFORMAT_DEBUG: Trying to define non existent engine type.") << refused;
        EXPECT_EQ(v.templateNamed<EngineTemplate>("e")->getEngineType(), 26);
    }
}

std::string scriptsOfAll() {
    std::string text;
    for (const char* name : {"allEngine", "allSpring", "allHull", "allGear", "allWing"}) {
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(name));
        if (t == nullptr) return std::string("<missing ") + name + ">";
        text += scriptText(static_cast<io::IConsoleSaveable*>(t->queryInterface(io::IID_IConsoleSaveable)));
    }
    return text;
}

void runScript(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) VehicleWorld::run(line);
}

TEST(VehicleModule, EveryCommandReadsBackFromItsOwnScript) {
    VehicleWorld v;
    runScript(kEveryCommand);
    EXPECT_EQ(v.world.takeChannel().find("Unknown"), std::string::npos);
    const std::string first = scriptsOfAll();
    for (const char* line : {"ObjectTemplate.setEngineType c_ETTorpedo", "ObjectTemplate.setNumberOfGears 4",
                             "ObjectTemplate.setPositionalFixation 1/2/3", "ObjectTemplate.setFloatMinLift 6",
                             "ObjectTemplate.setGearUpEngineInput 0.9", "ObjectTemplate.setWingToRegulatorRatio 0.5"})
        EXPECT_NE(first.find(std::string(line) + "\n"), std::string::npos) << line;
    EXPECT_TRUE(EngineTemplate::getAlwaysPlaySound());
    objectTemplateManager->deleteAll();
    runScript(first);
    EXPECT_EQ(scriptsOfAll(), first);
}

TEST(VehicleModule, ObjectsComeFromTheWorldPoolWithTheirNodes) {
    VehicleWorld v;
    runScript(kEveryCommand);
    v.run("ObjectTemplate.create LandingGear plainGear");
    const struct {
        const char* name;
        bool ownNode;
    } kinds[] = {{"allEngine", true}, {"allSpring", true}, {"allHull", true}, {"allWing", true}, {"plainGear", false}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        auto* t = const_cast<SimpleObjectTemplate*>(v.templateNamed<SimpleObjectTemplate>(k.name));
        IObject* object = t->createObject();
        ASSERT_NE(object, nullptr);
        IPhysicsNode* node = object->getPhysicsNode();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getCompositeObject(), object);
        EXPECT_EQ(dynamic_cast<PhysicsNode*>(node) != nullptr && typeid(*node) != typeid(PhysicsNode), k.ownNode);
        // The parts' own nodes are listed with the node manager; the plain gear's static one is not.
        const size_t listed = v.world.nodes.getNodes().size();
        t->removePhysicsNodeComponent(static_cast<ICompositeObject*>(object));
        EXPECT_EQ(object->getPhysicsNode(), nullptr);
        EXPECT_EQ(v.world.nodes.getNodes().size(), listed - (k.ownNode ? 1 : 0));
        t->setPhysicsNodeComponent(static_cast<ICompositeObject*>(object));
        EXPECT_NE(object->getPhysicsNode(), nullptr);
        EXPECT_EQ(v.world.nodes.getNodes().size(), listed);
        object->release();
    }
    // The hull node takes the template's lifts.
    IObject* hull = v.templateNamed<FloatingBundleTemplate>("allHull")->createObject();
    auto* hullNode = static_cast<PhysicsFloatingBundle*>(hull->getPhysicsNode());
    EXPECT_EQ(hullNode->getFloatMaxLift(), 14.0f);
    EXPECT_EQ(hullNode->getFloatMinLift(), 6.0f);
    hull->release();

    // Without the world's object pool no object is made.
    IMemoryPool* pool = mObjectMemoryPool;
    mObjectMemoryPool = nullptr;
    v.world.takeChannel();
    for (const char* name : {"allEngine", "allSpring", "allHull", "allWing", "allGear"}) {
        EXPECT_EQ(v.templateNamed<SimpleObjectTemplate>(name)->createObject(), nullptr) << name;
        EXPECT_EQ(v.world.takeChannel(), "\nSTREAM_ERROR: mem err") << name;
    }
    mObjectMemoryPool = pool;
}

}  // namespace
