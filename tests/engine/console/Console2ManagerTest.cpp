// The second command model: Objects, their ids and lookups in the manager, and the two adapters
// between it and the command registry.
#include <gtest/gtest.h>

#include <list>
#include <typeinfo>

#include "Engine/Core/IBase.h"
#include "engine/console/MathModule.h"
#include "Engine/Math/Vector.h"
#include "engine/console/Console2Manager.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"
#include "Console2Probe.h"

using namespace vosk::zarn;
using console::Object;
using console2test::Probe;

namespace {

// A manager with a registry of its own, so nothing reaches the main registry.
struct Fixture {
    // Declared first because members are built in declaration order: the manager receives this
    // registry in its constructor, so the registry must exist before it and outlive it.
    ConsoleObjects registry;
    console::Manager manager{registry};
};

TEST(Console2Manager, IdsCarryGroupAndIndexAndLookupByIdStaysInRange) {
    Fixture f;
    Probe first("a", "G1");
    Probe x("x", "G2"), y("y", "G2"), z("z", "G2");
    std::vector<Object*> group1{&first}, group2{&x, &y, &z};
    ASSERT_TRUE(f.manager.registerObjects(group1, "one", "1"));
    ASSERT_TRUE(f.manager.registerObjects(group2, "two", "2"));

    EXPECT_EQ(first.getId(), 0u);
    // An id is the group's position times 65536 plus the object's position inside the group, both
    // counted from zero in registration order: y is the second object of the second group, so 1 *
    // 65536 + 1 = 65537.
    EXPECT_EQ(x.getId(), 65536u);
    EXPECT_EQ(y.getId(), 65537u);
    EXPECT_EQ(z.getId(), 65538u);
    EXPECT_EQ(f.manager.getObjectOfId(65537), &y);
    EXPECT_EQ(f.manager.getObjectOfId(0), &first);
    EXPECT_EQ(f.manager.getObjectOfId(131072), nullptr);  // only two groups
    EXPECT_EQ(f.manager.getObjectOfId(65539), nullptr);   // past the end of the second group
    // Group 0 exists but holds only one object, so index 1 must give null and not spill over into
    // the next group.
    EXPECT_EQ(f.manager.getObjectOfId(1), nullptr);
}

TEST(Console2Manager, LookupsIgnoreCaseAndFindNothingWhenEmpty) {
    Fixture f;
    for (const char* name : {"Set", "", "MyObject"}) {
        EXPECT_EQ(f.manager.getObjects(name), nullptr) << name;
        EXPECT_EQ(f.manager.getObject(name, name), nullptr) << name;
        EXPECT_EQ(f.manager.getObjectProperty(name), nullptr) << name;
    }
    EXPECT_EQ(f.manager.getObjects(nullptr), nullptr);
    EXPECT_EQ(f.manager.getObject("Set", nullptr), nullptr);

    Probe set("set", "MyObject"), set2("SET", "MyObject"), get("get", "MyObject"), free1("helper", nullptr);
    std::vector<Object*> objects{&set, &set2, &get, &free1};
    f.manager.registerObjects(objects, nullptr, nullptr);
    EXPECT_EQ(f.manager.getObject("Set", "myobject"), &set);  // first in registration order
    EXPECT_EQ(f.manager.getObject("GET", "MYOBJECT"), &get);
    EXPECT_EQ(f.manager.getObject("nope", "MyObject"), nullptr);
    EXPECT_EQ(f.manager.getObject("helper", nullptr), &free1);
    ASSERT_NE(f.manager.getObjects("myObject"), nullptr);
    // The group list keeps registration order and both entries named "set", unlike getObject,
    // which gives the first match. The helper is absent because it has no object name.
    EXPECT_EQ(*f.manager.getObjects("myObject"), (std::vector<Object*>{&set, &set2, &get}));
}

TEST(Console2Manager, FlagsDecideBetweenCommandPropertyAndNeither) {
    Fixture f;
    Probe command("cmd", "Obj", 0);
    Probe property("prop", "Src", console::OFObjectProperty);
    // Properties are found under the object name they return, not under their own, so this one
    // answers for Obj although it is registered as Src.prop.
    property.returnName = "Obj";
    Probe later("prop2", "Src", console::OFObjectProperty);
    later.returnName = "obj";
    // Carrying both flags, this object would need an instance itself before it could supply one,
    // so it is neither stored as a property nor passed to the registry.
    Probe neither("odd", "Src", console::OFObjectProperty | console::OFWorksOnObject);
    neither.returnName = "Other";
    std::vector<Object*> objects{&command, &property, &later, &neither};
    f.manager.registerObjects(objects, nullptr, nullptr);

    EXPECT_EQ(f.manager.getObjectProperty("OBJ"), &later);  // a later property replaces the first
    EXPECT_EQ(f.manager.getFunctionObjectProperty("Obj"), &later);
    EXPECT_EQ(f.manager.getObjectProperty("Other"), nullptr);
    // Only the command reached the registry, as a wrapper with access 0.
    ASSERT_EQ(f.registry.getConsoleObjects().size(), 1u);
    ConsoleObject* wrapper = f.registry.getConsoleObject("obj", "CMD");
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->getObject(), &command);
    EXPECT_EQ(wrapper->getAccess(), 0u);
    EXPECT_EQ(f.registry.getConsoleObject("Src", "odd"), nullptr);
    // The objects themselves are all indexed by their object name.
    EXPECT_EQ(f.manager.getObject("odd", "src"), &neither);
}

TEST(Console2Manager, TypeDisplayNamesIgnoreCaseAndTheVectorsAreNamed) {
    console::Manager manager;
    // The keys come from typeid, whose text differs between compilers, so registration and lookup
    // must both use typeid instead of a written-out name.
    EXPECT_EQ(manager.getNameForType(typeid(Vec3).name()), nullptr);
    console::registerVectorTypeNames(manager);
    EXPECT_STREQ(manager.getNameForType(typeid(Vec2).name()), "vec2");
    EXPECT_STREQ(manager.getNameForType(typeid(Vec3).name()), "vec3");
    EXPECT_STREQ(manager.getNameForType(typeid(Vec4).name()), "vec4");
    manager.registerNameForType("MyType", "first");
    manager.registerNameForType("MYTYPE", "second");
    EXPECT_STREQ(manager.getNameForType("mytype"), "second");
}

TEST(Console2Manager, MathModuleInitNamesTheVectorsInTheGlobalManager) {
    // The global manager is shared by the whole test program, so this holds only while nothing run
    // earlier has named the vectors there; the test before it uses a manager of its own.
    EXPECT_EQ(console::manager->getNameForType(typeid(Vec3).name()), nullptr);
    auto* module = new MathModule();
    EXPECT_TRUE(module->init());
    EXPECT_STREQ(console::manager->getNameForType(typeid(Vec3).name()), "vec3");
    module->release();
}

TEST(Console2Manager, ModuleNamesTheStringType) {
    auto* module = new console::Module();
    EXPECT_EQ(module->queryInterface(IID_IModule), module);
    EXPECT_EQ(module->queryInterface(IID_IClassServer), module);
    EXPECT_EQ(module->queryInterface(12345), nullptr);
    EXPECT_TRUE(module->init());
    EXPECT_STREQ(console::manager->getNameForType(typeid(std::string).name()), "string");
    EXPECT_TRUE(module->close());
    module->release();
}

TEST(Console2Object, ExecuteChecksTheCountAndTheBufferBeforeRunning) {
    // The probe takes one or two arguments. Three and zero are both refused by the count check
    // before compile is called, which the untouched compiles counter shows.
    Probe probe("m", "O", 0, 1, 2);
    std::string args[4] = {"a", "b", "c", "d"};
    EXPECT_EQ(probe.execute(args, 3, nullptr), "ERROR, To many args");
    EXPECT_EQ(probe.execute(args, 0, nullptr), "ERROR, To few args");
    EXPECT_EQ(probe.compiles, 0);
    int target = 0;
    EXPECT_EQ(probe.execute(args, 2, &target), "ran 2");
    EXPECT_EQ(probe.lastObject, &target);

    // Probe's compile is the default one; the binding adapter packs for real, and more than the
    // packed buffer can hold is refused without running anything.
    static std::list<ConsoleObject*> list;
    // Bindings take their object name from the defaults in force when they are created, so this
    // has to come before the binding below.
    static SetConsoleClassDefaults defaults("Packer", c_fullAccess);
    console::ObjectWrapper wrapper(new ConsoleMethod<std::string(std::string, std::string)>(
        list, "join", [](std::string a, std::string b) { return a + "+" + b; }));
    EXPECT_EQ(wrapper.execute(args, 2, nullptr), "a+b");
    // Each argument is packed with a terminating zero, so these need 200 + 1 + 60 + 1 = 262 bytes
    // and exceed 256, although either would fit alone.
    std::string big[2] = {std::string(200, 'x'), std::string(60, 'y')};
    EXPECT_EQ(wrapper.execute(big, 2, nullptr), "ERROR, Args too long, at most 256 bytes");
}

TEST(Console2Object, CanWorkOnObjectComparesNamesIgnoringCase) {
    static const char* const name = "Console";
    Probe probe("m", name);
    EXPECT_TRUE(probe.canWorkOnObject(name));
    EXPECT_TRUE(probe.canWorkOnObject("console"));
    EXPECT_TRUE(probe.canWorkOnObject("CONSOLE"));
    EXPECT_FALSE(probe.canWorkOnObject(nullptr));
    EXPECT_FALSE(probe.canWorkOnObject("Consol"));
    Probe unnamed("m", nullptr);
    // Two null names do not count as a match, so null has to be ruled out before any comparison.
    EXPECT_FALSE(unnamed.canWorkOnObject(nullptr));
}

TEST(Console2ObjectWrapper, FlagsTypesAndPackedRoundTripOfABinding) {
    static std::list<ConsoleObject*> list;
    static SetConsoleClassDefaults defaults("Wrapped", c_fullAccess);
    static int stored = 0;
    // A binding reports a return value once a call has produced one.
    struct Case {
        ConsoleObject* binding;
        unsigned flags;
    } cases[] = {
        {new ConsoleMethod<void(int)>(list, "put", [](int a) { stored = a; }), 0x60},
        {new ConsoleProperty<int>(
             list, "value", [] { return stored; }, [](int v) { stored = v; }),
         0x7a},
        {new ConsoleReadOnlyProperty<int>(list, "count", [] { return 7; }), 0x6a},
    };
    // No binding has been called yet, so each still carries 0x20, the bit for no return value,
    // even the int ones. The writable property differs from the read-only one by 0x10, the setter
    // bit: 0x7a - 0x6a.
    for (const Case& c : cases) {
        console::ObjectWrapper wrapper(c.binding);
        EXPECT_EQ(wrapper.getFlags(), c.flags) << wrapper.getName();
        EXPECT_STREQ(wrapper.getObjectName(), "Wrapped");
    }

    console::ObjectWrapper add(new ConsoleMethod<int(int, int)>(list, "add", [](int a, int b) { return a + b; }));
    EXPECT_STREQ(add.getName(), "add");
    EXPECT_EQ(add.getMinNumArgs(), 2);
    EXPECT_EQ(add.getMaxNumArgs(), 2);
    EXPECT_STREQ(add.getArgTypeName(0), "int");
    EXPECT_STREQ(add.getArgTypeName(2), "int");

    std::string args[2] = {"40", "2"};
    unsigned char buffer[16];
    ASSERT_EQ(add.compile(args, 2, buffer, sizeof buffer), 5);
    // "40" and "2" with their terminators take 3 + 2 = 5 bytes. The length is passed explicitly
    // because a plain C string would end at the first zero, and the literal is split because \0
    // followed by 2 would be read as one octal escape.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), std::string("40\0"
                                                                           "2\0",
                                                                           5));
    // Four bytes would hold both texts and the first terminator but not the last, so the whole
    // packing fails.
    EXPECT_EQ(add.compile(args, 2, buffer, 4), -1);  // does not fit: nothing past the capacity

    std::string result;
    EXPECT_EQ(add.getFlags(), 0x60u);
    EXPECT_EQ(add.executeBinary(buffer, 5, 2, &result, nullptr), 5);
    EXPECT_EQ(result, "42");
    // The call produced a value, so 0x20 is cleared: 0x60 becomes 0x40.
    EXPECT_EQ(add.getFlags(), 0x40u);
    // Data cut before the second terminator, and more arguments than a binding takes.
    result.clear();
    // The fifth byte of the buffer is still zero, so only the given length of 4 reveals the
    // missing terminator; reading has to stop at that length.
    add.executeBinary(buffer, 4, 2, &result, nullptr);
    EXPECT_EQ(result, "ERROR, Packed args are cut short");
    EXPECT_EQ(add.executeBinary(buffer, 5, 11, &result, nullptr), 0);
    EXPECT_EQ(result, "ERROR, To many args");
}

TEST(Console2Wrapper, KindReturnValueTypesAndActivity) {
    Fixture f;
    console::registerVectorTypeNames(f.manager);
    struct Case {
        // Bit 0x08 means readable and 0x10 settable, so 0x18 is a full property; with neither, the
        // command is a method. 0x20 only removes the return value.
        unsigned flags;
        int type;
        bool hasReturnValue;
    } cases[] = {{0, CTMethod, true},
                 {0x18, CTProperty, true},
                 {0x08, CTReadOnlyProperty, true},
                 {0x10, CTSetOnlyProperty, true},
                 {0x20, CTMethod, false}};
    for (const Case& c : cases) {
        console::Wrapper wrapper(new Probe("m", "O", c.flags), &f.manager);
        EXPECT_EQ(wrapper.getType(), c.type) << c.flags;
        EXPECT_EQ(wrapper.hasReturnValue(), c.hasReturnValue) << c.flags;
        EXPECT_EQ(wrapper.getAccess(), 0u);
        EXPECT_TRUE(wrapper.isActive()) << c.flags;
        EXPECT_FALSE(wrapper.isDynamic());
        EXPECT_FALSE(wrapper.hasRange());
    }

    auto* vectors = new Probe("m", "O", 0, 1, 2);
    vectors->typeName = typeid(Vec3).name();
    console::Wrapper named(vectors, &f.manager);
    EXPECT_STREQ(named.getReturnType(), "vec3");
    EXPECT_STREQ(named.getArgType(0), "vec3");
    // Probe names types up to index 1 only. Argument 1 gives null because the wrapper counts the
    // return type as index 0 and so asks for index 2.
    EXPECT_EQ(named.getArgType(1), nullptr);
    auto* plain = new Probe("m", "O");
    console::Wrapper unnamed(plain, &f.manager);
    EXPECT_STREQ(unnamed.getReturnType(), "int");  // no display name: the type name itself
    std::string args[1] = {"x"};
    EXPECT_EQ(unnamed.execute(args, 1), "ran 1");
    EXPECT_EQ(plain->lastObject, nullptr);

    // A command that works on an instance is active only while an object property supplies one.
    auto* method = new Probe("m", "Tank", console::OFWorksOnObject);
    console::Wrapper onObject(method, &f.manager);
    EXPECT_FALSE(onObject.isActive());
    Probe supplier("current", "World", console::OFObjectProperty);
    supplier.returnName = "tank";
    std::vector<Object*> group{&supplier};
    f.manager.registerObjects(group, nullptr, nullptr);
    // Registering the supplier is not enough: its pointer is still null, so there is no instance
    // to work on.
    EXPECT_FALSE(onObject.isActive());
    int tank = 0;
    supplier.returned = &tank;
    // The supplier's current pointer decides, so setting it activates the same wrapper without
    // registering anything again.
    EXPECT_TRUE(onObject.isActive());
    EXPECT_EQ(onObject.getActiveObject(), &tank);
}

TEST(Console2Wrapper, TheMainInterpreterRefusesAWrappedCommand) {
    // Registered through the global manager into the main registry: kept for the whole run.
    static Probe probe("secondOnly", "SecondModel");
    static std::vector<Object*> group{&probe};
    static const bool registered = console::manager->registerObjects(group, nullptr, nullptr);
    ASSERT_TRUE(registered);
    io::OldConsole console;
    std::string result;
    // The wrapper's access is 0, and the main interpreter refuses it even for a caller with
    // c_totalAccess.
    EXPECT_EQ(console.handleCommand("SecondModel.secondOnly", result, c_totalAccess), io::LSError);
    EXPECT_EQ(result, "Unauthorised method!");
}

}  // namespace
