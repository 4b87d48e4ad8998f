// The IO module: its classes, singletons, constants and the commands of its console objects,
// executed as script lines on the main console.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ConsoleLine.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Io/ControlMap.h"
#include "Engine/Io/ControlsInput.h"
#include "Engine/Io/FileChange.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/Io/GameInput.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/IoNetwork/BitStream.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/IoResource/ResourceInterfaces.h"
#include "Engine/IoResource/ResourceModule.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleObject.h"
#include "engine/console/ConsoleObjects.h"
#include "Engine/IoFile/IoTestSupport.h"

using namespace vosk::zarn;
using namespace vosk::zarn::io;

namespace {

// Registers and initialises the IO, file and resource modules once, as start-up does.
Module* ioModule() {
    // A static local is initialised once per process, so any test can run first or alone. The
    // three modules stay registered for all later tests.
    static Module* module = [] {
        auto* io = new Module();
        auto* file = static_cast<IModule*>(FileModule::create(IID_IModule, nullptr));
        auto* resource = static_cast<IModule*>(ResourceModule::create(IID_IModule, nullptr));
        // All three servers must be known before the singletons are made: the IO module names a
        // FileManager singleton but lists no class for it, so another server has to supply one.
        for (IModule* m : std::initializer_list<IModule*>{io, file, resource}) classManager->registerServer(m);
        classManager->initSingletons();
        // The modules are initialised once the singletons exist, in the order in which they were
        // registered.
        for (IModule* m : std::initializer_list<IModule*>{io, file, resource}) m->init();
        return io;
    }();
    return module;
}

// Returns the console's answer as text: a value, an empty string for a command that gives nothing,
// or the console's error message.
std::string run(const std::string& line) {
    ioModule();
    return korrin_test::runLine(line);
}

// The console refuses a command whose object does not exist (the binding is inactive).
bool refused(const std::string& line) {
    // Either text counts as a refusal, so the tests do not depend on which of the two the console
    // chooses.
    std::string result = run(line);
    return result == "Method is not active!" || result == "Unknown object or method!";
}

std::string constant(const std::string& name) {
    ioModule();
    // The console lists by prefix, so the result may hold several names; the check below accepts
    // it only if its first name is the one asked for.
    std::string listing = mainConsole->listConstants(name);
    // "name value\n" for an exact name that no other name extends
    size_t blank = listing.find(' ');
    // Asking for "c_PIN" would give a list starting with "c_PINextItem", which is not the name,
    // hence "<missing>".
    if (blank == std::string::npos || listing.substr(0, blank) != name) return "<missing>";
    // The value lies between the blank and the line end. In "c_GIScreenShot 22" the blank is at 14
    // and the newline at 17, so 17 - 14 - 1 = 2 characters are taken.
    return listing.substr(blank + 1, listing.find('\n') - blank - 1);
}

// A file change manager that only keeps its two settings.
class SettingsOnlyFileChangeManager : public IFileChangeManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IFileChangeManager ? const_cast<SettingsOnlyFileChangeManager*>(this)
                                                                 : nullptr;
    }
    bool addListener(IFileChangeListener*, const std::string&, uint32_t) override { return false; }
    bool removeListener(IFileChangeListener*, const std::string&) override { return false; }
    bool removeListener(IFileChangeListener*) override { return false; }
    void setEnable(bool on) override { enable = on; }
    bool getEnable() override { return enable; }
    void setDelayTime(float seconds) override { delay = seconds; }
    float getDelayTime() override { return delay; }
    void update() override {}
    // Both settings start at the values the real manager has at start, off and 0.1, so the first
    // reads in the settings test look the same through either.
    bool enable = false;
    float delay = 0.1f;
};

}  // namespace

TEST(IoModule, AnswersOnlyTheModuleInterfaces) {
    Module* module = ioModule();
    // The three ids give the very same object back, so the pointers can be compared directly.
    for (uint32_t iid : {IID_IBase, IID_IModule, IID_IClassServer}) EXPECT_EQ(module->queryInterface(iid), module);
    for (uint32_t iid : {IID_IFileManager, IID_IResourceManager, 2u}) EXPECT_EQ(module->queryInterface(iid), nullptr);
}

// Order matters here: the checks below pick classes and singletons by index, so inserting an entry
// in the middle shifts them.
TEST(IoModule, ListsItsClassesAndSingletonsInOrder) {
    std::vector<ClassRegInfo> classes;
    ioModule()->getClassList(classes);
    std::vector<std::string> names;
    for (const auto& c : classes) names.push_back(c.className);
    EXPECT_EQ(names,
              (std::vector<std::string>{"vosk.zarn.io.ControlMap.Standard", "vosk.zarn.io.InputDeviceManager.Null",
                                        "vosk.zarn.io.ResourceManager.Null", "vosk.zarn.io.CacheManager.Null",
                                        "vosk.zarn.io.ControlMapManager.Standard"}));
    // Ids are written as literals so that a changed id fails here even if the constant in the
    // header changes along with it.
    EXPECT_EQ(classes[0].classId, 0xC4CD20FBu);
    EXPECT_EQ(classes[4].classId, 0xC90479FBu);

    std::vector<SingletonRegInfo> singletons;
    ioModule()->getSingletonList(singletons);
    names.clear();
    for (const auto& s : singletons) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"FileManager", "FileChangeManager", "ResourceManager", "CacheManager",
                                               "AsyncMultiStreamer", "InputDeviceManager", "ControlMapManager",
                                               "NetworkableInfoManager"}));
    // The target is the address of the global pointer itself, viewed as an IBase pointer, so that
    // whoever creates the singleton can store it there.
    EXPECT_EQ(singletons[2].target, reinterpret_cast<IBase**>(&resourceManager));
    // With the null classes as defaults, start-up leaves managers that can be called but do no
    // work; the next test relies on this.
    EXPECT_EQ(singletons[2].defaultClassId, CID_NullResourceManager);
    EXPECT_EQ(singletons[3].defaultClassId, CID_NullCacheManager);
    EXPECT_EQ(singletons[7].interfaceId, 0x8E29A2FDu);
}

TEST(IoModule, CreatesTheNullManagersAsSingletons) {
    ioModule();
    ASSERT_NE(resourceManager, nullptr);
    // The working resource manager answers this interface and the null one does not, which is how
    // the two are told apart.
    EXPECT_EQ(resourceManager->queryInterface(IID_IResourceStats), nullptr);  // the null variant
    ASSERT_NE(cacheManager, nullptr);
    EXPECT_FALSE(cacheManager->isCached("anything"));
    ASSERT_NE(inputDeviceManager, nullptr);
    EXPECT_EQ(inputDeviceManager->getInputDevice(InputDeviceFlags(1)), nullptr);
    EXPECT_NE(controlMapManager, nullptr);
    EXPECT_NE(fileManager, nullptr);
    // The working managers are registered by the resource module all the same.
    std::vector<ClassRegInfo> resourceClasses;
    // A local module is enough to read the class list; it is neither registered nor initialised.
    ResourceModule resourceModule;
    resourceModule.getClassList(resourceClasses);
    ASSERT_EQ(resourceClasses.size(), 2u);
    EXPECT_EQ(resourceClasses[0].classId, 0x209AECFFu);
    EXPECT_EQ(resourceClasses[0].className, "vosk.zarn.io.ResourceManager.Standard");
    EXPECT_EQ(resourceClasses[1].classId, 0x453855FEu);
    EXPECT_EQ(resourceClasses[1].className, "vosk.zarn.io.CacheManager.Standard");
    // Created by name through the class manager, this is a separate object: the global still
    // points at the null variant, and the reference received here has to be released.
    IBase* working = classManager->createInstance("vosk.zarn.io.ResourceManager.Standard", IID_IResourceStats, nullptr);
    ASSERT_NE(working, nullptr);
    working->release();
}

TEST(IoModule, DefinesTheConstants) {
    // Values are compared as the text the console prints, so the form of a number counts too, as
    // in "0.001".
    const std::pair<const char*, const char*> cases[] = {
        {"c_Debug", "0"},
        {"c_Win32", "1"},
        {"c_DTError", "4"},
        {"c_CMMinFallTime", "0.001"},
        {"c_CMNonRepetive", "10000"},
        {"c_CMPushAndHold", "0"},
        {"c_totalAccess", "7"},
        {"c_GIMenu", "0"},
        {"c_GIScreenShot", "22"},
        {"c_GIToolTip", "24"},
        {"c_GINone", "39"},
        {"c_NIGhostAlways", "-1"},
        {"c_PIYaw", "0"},
        {"c_PIZoomMap", "51"},
        {"c_PINumInput", "52"},
    };
    for (const auto& [name, value] : cases) EXPECT_EQ(constant(name), value) << name;
    // Prefix listing gives one name and value per line in alphabetical order. Two names may share
    // a value: c_PINone and c_PINumInput are both 52.
    EXPECT_EQ(mainConsole->listConstants("c_PIN"), "c_PINextItem 46\nc_PINone 52\nc_PINumInput 52\n");
    // The remote console has to know the constants as well, or lines run there could not use the
    // names.
    EXPECT_EQ(remoteConsole->listConstants("c_GIScreen"), "c_GIScreenShot 22\n");

    std::string all = mainConsole->listConstants("c_");
    size_t lines = 0;
    // Each comparison adds one for a newline and zero otherwise, which counts the listed
    // constants.
    for (char c : all) lines += c == '\n';
    // The IO constants and whatever other modules of this test define (none).
    EXPECT_EQ(lines, 110u);
}

// Every IO command's registration: object, method, kind, counts, types, access and dynamic flag.
TEST(IoModule, RegistersEachCommandWithItsSignature) {
    ioModule();
    // One expected registration. Type 0 marks a method and 1 a property, which takes no argument
    // when read and one when set. Where maxArgs is above minArgs in a method, the last argument
    // may be left out.
    struct Row {
        const char* object;
        const char* method;
        int type, minArgs, maxArgs;
        const char* returnType;
        std::vector<std::string> args;
        bool dynamic;
    };
    // Text arguments are registered under this type name, so the comparison needs exactly this
    // spelling.
    const std::string S = "_STL::string";
    // Rows stand in registration order, because the loop below walks the table and the command
    // list side by side.
    const Row rows[] = {
        {"InputDevices", "setInvertAxis", 0, 3, 3, "bool", {"InputDeviceFlags", "InputDeviceAxes", "bool"}, false},
        {"InputDevices", "setAxisScale", 0, 3, 3, "bool", {"InputDeviceFlags", "InputDeviceAxes", "float"}, false},
        {"controlMap", "create", 0, 1, 1, "void", {S}, true},
        {"controlMap", "deleteControlMap", 0, 1, 1, "void", {S}, true},
        {"controlMap", "setButtonRiseTime", 0, 1, 1, "void", {"float"}, true},
        {"controlMap", "setButtonFallTime", 0, 1, 1, "void", {"float"}, true},
        {"controlMap",
         "addAxisToAxisMapping",
         0,
         4,
         5,
         "void",
         {"int", "InputDeviceFlags", "InputDeviceAxes", "bool", "bool"},
         true},
        {"controlMap",
         "addButtonsToAxisMapping",
         0,
         4,
         5,
         "void",
         {"int", "InputDeviceFlags", "InputDeviceButtons", "InputDeviceButtons", "bool"},
         true},
        {"controlMap",
         "addKeyAndButtonToAxisMapping",
         0,
         5,
         6,
         "void",
         {"int", "InputDeviceFlags", "InputDeviceKeys", "InputDeviceFlags", "InputDeviceButtons", "bool"},
         true},
        {"controlMap",
         "addButtonAndKeyToAxisMapping",
         0,
         5,
         6,
         "void",
         {"int", "InputDeviceFlags", "InputDeviceButtons", "InputDeviceFlags", "InputDeviceKeys", "bool"},
         true},
        {"controlMap",
         "addKeysToAxisMapping",
         0,
         4,
         5,
         "void",
         {"int", "InputDeviceFlags", "InputDeviceKeys", "InputDeviceKeys", "bool"},
         true},
        {"controlMap",
         "addButtonToTriggerMapping",
         0,
         4,
         5,
         "void",
         {"int", "InputDeviceFlags", "InputDeviceButtons", "float", "bool"},
         true},
        {"controlMap",
         "AddKeyToTriggerMapping",
         0,
         4,
         5,
         "void",
         {"int", "InputDeviceFlags", "InputDeviceKeys", "float", "bool"},
         true},
        {"controlMap",
         "addAxisToTriggerMapping",
         0,
         4,
         5,
         "void",
         {"int", "int", "InputDeviceFlags", "InputDeviceAxes", "bool"},
         true},
        {"fileManager", "fileExists", 0, 1, 1, "bool", {S}, true},
        {"fileManager", "deleteFile", 0, 1, 1, "bool", {S}, true},
        {"fileManager", "moveFile", 0, 2, 2, "bool", {S, S}, true},
        {"fileManager", "copyFile", 0, 2, 2, "bool", {S, S}, true},
        {"fileManager", "addMergeDirectory", 0, 2, 2, "bool", {S, S}, true},
        {"fileManager", "removeMergeDirectory", 0, 1, 1, "bool", {S}, true},
        {"fileManager", "addPathOverload", 0, 2, 2, "bool", {S, S}, true},
        {"fileManager", "removePathOverload", 0, 2, 2, "bool", {S, S}, true},
        {"fileChangeManager", "delayTime", 1, 0, 1, "float", {"float"}, true},
        {"fileChangeManager", "enable", 1, 0, 1, "bool", {"bool"}, true},
        {"resourceManager", "memoryLimit", 1, 0, 1, "uint", {"uint"}, true},
        {"resourceManager", "tempPrintPriorityList", 0, 0, 0, "void", {}, true},
        {"BitStream", "relativeCompressionEnabled", 1, 0, 1, "bool", {"bool"}, false},
    };
    const auto& registered = ioCommandList();
    // This has to be fatal: the loop advances the iterator once per row, and a shorter list would
    // run it past the end.
    ASSERT_EQ(registered.size(), std::size(rows));
    auto it = registered.begin();
    for (const Row& row : rows) {
        ConsoleObject* b = *it++;
        SCOPED_TRACE(std::string(row.object) + "." + row.method);
        EXPECT_STREQ(b->getObjectName(), row.object);
        EXPECT_STREQ(b->getFunctionName(), row.method);
        EXPECT_EQ(b->getType(), row.type);
        EXPECT_EQ(b->getMinNoArgs(), row.minArgs);
        EXPECT_EQ(b->getMaxNoArgs(), row.maxArgs);
        EXPECT_STREQ(b->getReturnType(), row.returnType);
        // All ten argument slots are looked at. For delayTime slot 0 must be "float" and slots 1
        // to 9 null, so a surplus argument type cannot slip through.
        for (int i = 0; i < 10; ++i) {
            const char* type = b->getArgType(i);
            if (i < int(row.args.size())) {
                ASSERT_NE(type, nullptr);
                // The right side is a std::string, so this compares the characters and not two
                // pointers.
                EXPECT_EQ(type, row.args[i]);
            } else {
                EXPECT_EQ(type, nullptr) << i;
            }
        }
        EXPECT_EQ(b->getAccess(), c_fullAccess);
        // A dynamic command depends on an object that may be missing: with the manager pointer
        // null it is refused. The commands marked false here run regardless.
        EXPECT_EQ(b->isDynamic(), row.dynamic);
        EXPECT_FALSE(b->hasRange());
        EXPECT_FALSE(b->hasReturnValue());
    }
    // The registry has "Console", then "Utils", then these, each object's commands together.
    std::vector<std::string> objects;
    // Only a change of name adds an entry, so commands of one object that were split up would list
    // it twice: A A B A becomes A B A and fails the comparison.
    for (ConsoleObject* b : mainConsoleObjects.getConsoleObjects())
        if (objects.empty() || objects.back() != b->getObjectName()) objects.push_back(b->getObjectName());
    EXPECT_EQ(objects, (std::vector<std::string>{"Console", "Utils", "InputDevices", "controlMap", "fileManager",
                                                 "fileChangeManager", "resourceManager", "BitStream"}));
}

TEST(IoModule, FileManagerCommands) {
    ioModule();
    korrin_test::TempDir folder;
    auto* unix = static_cast<IFileSystem*>(UnixFileSystem::create(IID_IFileSystem, nullptr));
    fileManager->setBaseSystem(unix);
    // The file manager keeps its own reference, which setBaseSystem(nullptr) at the end makes it
    // give up.
    unix->release();
    std::ofstream("a.con") << "first";
    std::ofstream("b.con") << "second";

    // The lines run in this order and build on each other: c.con is made by a copy, moved to d.con
    // and deleted, so the second delete finds nothing. Failures of the file system answer "0",
    // while wrong argument counts answer with a message.
    const std::pair<const char*, const char*> lines[] = {
        {"FileManager.fileExists a.con", "1"},
        {"fileManager.fileExists A.CON", "1"},        // names ignore case
        {"FileManager.fileExists \"a.con x\"", "1"},  // a text argument keeps its first word only
        {"FileManager.fileExists none.con", "0"},
        {"FileManager.copyFile a.con b.con", "0"},  // never overwrites
        {"FileManager.copyFile a.con c.con", "1"},
        {"FileManager.moveFile c.con d.con", "1"},
        {"FileManager.fileExists c.con", "0"},
        {"FileManager.deleteFile d.con", "1"},
        {"FileManager.deleteFile d.con", "0"},
        {"FileManager.removeMergeDirectory anything", "0"},
        {"FileManager.addPathOverload from/ to/", "1"},
        {"FileManager.removePathOverload from/ to/", "1"},
        {"FileManager.fileExists", "Too few arguments, the min no of arguments is 1!"},
        {"FileManager.moveFile a.con", "Too few arguments, the min no of arguments is 2!"},
    };
    for (const auto& [line, expected] : lines) EXPECT_EQ(run(line), expected) << line;
    // The refused copy must have left the target's content alone, not just answered "0".
    EXPECT_EQ(korrin_test::readText("b.con"), "second");

    IFileManager* saved = fileManager;
    // Without the singleton the command has no object to work on and is refused, instead of
    // reaching through a null pointer.
    fileManager = nullptr;
    EXPECT_TRUE(refused("FileManager.fileExists a.con"));
    fileManager = saved;
    // The manager lives on after this test while the temporary folder does not, so the file system
    // is taken out again.
    fileManager->setBaseSystem(nullptr);
}

TEST(IoModule, FileManagerCommandsKeepRemoteUsersInsideTheGameFolder) {
    ioModule();
    // Two separate folders: this one stands for the rest of the disk and must stay untouched, the
    // other is the game folder.
    korrin_test::TempDir outside;
    korrin_test::TempDir folder;
    auto* unix = static_cast<IFileSystem*>(UnixFileSystem::create(IID_IFileSystem, nullptr));
    fileManager->setBaseSystem(unix);
    unix->release();
    const std::string secret = outside / "secret.txt";
    korrin_test::writeText(secret, "outside");
    std::ofstream("a.con") << "inside";
    // The link lies inside the game folder but leads out of it, so a check of the path's text
    // alone would let "away/secret.txt" pass.
    std::filesystem::create_symlink(outside.path(), "away");

    // Each line tries another way out: an absolute path as source or target, the link, "..",
    // backslashes, and directories given to merge or overload. The division binds tighter than the
    // plus, so the path is joined before it is added to the command.
    const std::string lines[] = {
        "FileManager.fileExists " + secret,
        "FileManager.copyFile " + secret + " stolen.txt",
        "FileManager.copyFile a.con " + outside / "planted.txt",
        "FileManager.copyFile a.con away/planted.txt",
        "FileManager.moveFile a.con ../moved.con",
        "FileManager.deleteFile away/secret.txt",
        "FileManager.deleteFile ..\\" + std::filesystem::path(outside.path()).filename().string() + "\\secret.txt",
        "FileManager.addMergeDirectory / tmp",
        "FileManager.addMergeDirectory mods ../..",
        "FileManager.addPathOverload mods/ /etc/",
    };
    {
        // The object marks requests as remote while it lives. The braces end it before the last
        // check, which runs the same kind of line as a local one.
        RemoteRequestScope remote;
        // A forbidden path gives the ordinary failure answer "0", not an error message.
        for (const std::string& line : lines) EXPECT_EQ(run(line), "0") << line;
        // The limit is on where a path leads, not on the command: a remote copy within the folder
        // still works.
        EXPECT_EQ(run("FileManager.copyFile a.con b.con"), "1");  // inside: as before
    }
    // The answers alone prove little, so the disk is checked too: the secret is unchanged, a.con
    // was not moved away and nothing was copied in or out.
    EXPECT_EQ(korrin_test::readText(secret), "outside");
    EXPECT_EQ(korrin_test::readText("a.con"), "inside");
    EXPECT_FALSE(std::filesystem::exists("stolen.txt"));
    EXPECT_FALSE(std::filesystem::exists(outside / "planted.txt"));
    // Standard input and the server's own scripts are not limited.
    EXPECT_EQ(run("FileManager.fileExists " + secret), "1");
    fileManager->setBaseSystem(nullptr);
}

TEST(IoModule, SettingsCommandsReadAndSetThroughTheSingletons) {
    ioModule();
    // The real manager's settings at start.
    EXPECT_EQ(run("FileChangeManager.delayTime"), "0.1");
    // Change reports are off until somebody turns them on.
    EXPECT_EQ(run("FileChangeManager.enable"), "0");
    IFileChangeManager* savedChanges = fileChangeManager;
    SettingsOnlyFileChangeManager changes;
    fileChangeManager = &changes;
    // Reads follow writes, so the order counts. Setting a property answers with empty text.
    // Numbers are read as far as they go: "abc" gives 0, "77kb" gives 77, and a negative limit
    // ends up as 0. The limit and the compression flag are set back to their first values for
    // later tests.
    const std::pair<const char*, const char*> lines[] = {
        {"FileChangeManager.delayTime", "0.1"},
        {"FileChangeManager.delayTime 2.5", ""},
        {"fileChangeManager.delayTime", "2.5"},
        {"FileChangeManager.getDelayTime", "2.5"},
        {"FileChangeManager.delayTime abc", ""},
        {"FileChangeManager.delayTime", "0"},
        {"FileChangeManager.delayTime 1 2", "Properties only takes one argument!"},
        {"FileChangeManager.enable", "0"},
        {"FileChangeManager.enable 1", ""},
        {"FileChangeManager.enable", "1"},
        {"ResourceManager.memoryLimit", "50000"},
        {"ResourceManager.memoryLimit 2048", ""},
        {"ResourceManager.memoryLimit", "2048"},
        {"ResourceManager.memoryLimit   77kb", ""},
        {"ResourceManager.memoryLimit", "77"},
        {"ResourceManager.memoryLimit -5", ""},
        {"ResourceManager.memoryLimit", "0"},
        {"ResourceManager.memoryLimit 50000", ""},
        {"ResourceManager.tempPrintPriorityList", ""},
        {"BitStream.relativeCompressionEnabled", "1"},
        {"BitStream.relativeCompressionEnabled 0", ""},
        {"BitStream.relativeCompressionEnabled", "0"},
        {"BitStream.relativeCompressionEnabled 1", ""},
    };
    for (const auto& [line, expected] : lines) EXPECT_EQ(run(line), expected) << line;
    // Looks at the object itself: the setting must have reached the manager the global points to,
    // not a copy kept by the console.
    EXPECT_TRUE(changes.enable);
    // The flag is static and shared by all streams, so it has to be on again when this test is
    // over.
    EXPECT_TRUE(BitStream::m_relativeCompressionEnabled);

    // Each command group depends on its own singleton, so the two are set to null one at a time
    // and put back afterwards.
    fileChangeManager = nullptr;
    EXPECT_TRUE(refused("FileChangeManager.delayTime"));
    IResourceManager* savedResources = resourceManager;
    resourceManager = nullptr;
    EXPECT_TRUE(refused("ResourceManager.memoryLimit"));
    resourceManager = savedResources;
    fileChangeManager = savedChanges;
}

TEST(IoModule, InputDeviceAndControlMapCommands) {
    ioModule();
    // No device for any flags: the device commands answer 0, with or without a manager.
    EXPECT_EQ(run("InputDevices.setAxisScale IDFMouse IDAxis_2 0.5"), "0");
    IInputDeviceManager* savedDevices = inputDeviceManager;
    // The device commands are registered as not dynamic, so without a manager they still run and
    // answer "0", where a dynamic command would be refused.
    inputDeviceManager = nullptr;
    EXPECT_EQ(run("InputDevices.setInvertAxis IDFMouse IDAxis_1 1"), "0");
    inputDeviceManager = savedDevices;

    // Creating a map also makes it the active one, and the binding lines below name no map because
    // they write to the active map.
    EXPECT_EQ(run("ControlMap.create defaultGameControlMap"), "");
    ASSERT_NE(controlMapManager->getActive(), nullptr);
    auto* map = static_cast<ControlMap*>(controlMapManager->getActive());
    // Arguments may be constants or device, key, axis and button names. A trailing 1 binds the
    // secondary mapping, and leaving it out means the primary. The axis trigger line takes two
    // actions, one for each half of the axis.
    const char* lines[] = {
        "ControlMap.setButtonRiseTime 0.2",
        "ControlMap.setButtonFallTime 0.3",
        "ControlMap.addAxisToAxisMapping c_PIMouseLookX IDFKeyboard IDAxis_1 1",
        "ControlMap.addButtonsToAxisMapping c_PIThrottle IDFMouse IDButton_0 IDButton_1 1",
        "ControlMap.addKeyAndButtonToAxisMapping c_PIMouseLookY IDFMouse IDKey_A IDFKeyboard IDButton_2",
        "ControlMap.addButtonAndKeyToAxisMapping c_PIMouseLookY IDFKeyboard IDButton_2 IDFMouse IDKey_A 1",
        "ControlMap.addKeysToAxisMapping c_PIThrottle IDFMouse IDKey_W IDKey_S",
        "ControlMap.addButtonToTriggerMapping c_PIFire IDFKeyboard IDButton_0 0.5",
        "controlMap.addKeyToTriggerMapping c_PIAction IDFMouse IDKey_Space c_CMNonRepetive 1",
        "ControlMap.addAxisToTriggerMapping c_PIUse -1 IDFKeyboard IDAxis_3",
        // Unknown words take their defaults: no device, axis 0, no button, key 255.
        "ControlMap.addKeysToAxisMapping c_PIWalk IDFKeybord IDKey_w IDKey_S",
        "ControlMap.addButtonsToAxisMapping c_PIRun IDFMouse IDButton_32 IDButton_1",
        "ControlMap.addAxisToAxisMapping c_PIRoll IDFMouse IDAxis_16 0",
    };
    // These commands return nothing, so a line that binds nothing also answers with empty text.
    // What it did can only be seen in the map.
    for (const char* line : lines) EXPECT_EQ(run(line), "") << line;
    EXPECT_FLOAT_EQ(map->getButtonRiseTime(), 0.2f);
    EXPECT_FLOAT_EQ(map->getButtonFallTime(), 0.3f);
    const ControlMap::AxisRemap* axis = map->getAxisRemap(PIMouseLookX);
    ASSERT_NE(axis, nullptr);
    // The map type says which fields of a mapping hold: 1 is an axis, 3 a pair of keys, 5 a key
    // together with a button.
    EXPECT_EQ(axis->primary.mapType, 1);
    EXPECT_EQ(axis->primary.device, IDFKeyboard);
    EXPECT_EQ(axis->primary.axis, 1);
    EXPECT_TRUE(axis->primary.invert);
    EXPECT_EQ(axis->secondary.device, IDFNone);  // the optional last argument is false
    axis = map->getAxisRemap(PIMouseLookY);
    ASSERT_NE(axis, nullptr);
    // Both mixed commands give type 5; what differs is the fields. Key first fills the keyFirst
    // members, button first the buttonFirst ones.
    EXPECT_EQ(axis->primary.mapType, 5);
    EXPECT_EQ(axis->primary.positiveDevice, IDFMouse);
    EXPECT_EQ(axis->primary.keyFirstPositiveKey, IDKey_A);
    // Buttons are stored as bits, not numbers: IDButton_2 is 1 shifted left by 2, which is 4.
    EXPECT_EQ(axis->primary.keyFirstNegativeButton, 4u);
    // This secondary could be written because the line before it had already made the entry with
    // its primary.
    EXPECT_EQ(axis->secondary.mapType, 5);
    EXPECT_EQ(axis->secondary.buttonFirstPositiveButton, 4u);
    EXPECT_EQ(axis->secondary.buttonFirstNegativeKey, IDKey_A);
    // The secondary two-button line came before the throttle had an entry: only the keys are there.
    ASSERT_NE(map->getAxisRemap(PIThrottle), nullptr);
    EXPECT_EQ(map->getAxisRemap(PIThrottle)->primary.mapType, 3);
    EXPECT_EQ(map->getAxisRemap(PIThrottle)->secondary.mapType, 0);
    ASSERT_NE(map->getTriggerRemap(PIFire), nullptr);
    EXPECT_FLOAT_EQ(map->getTriggerRemap(PIFire)->primary.repeatTime, 0.5f);
    // The line for this action ended in 1, a secondary, and no primary came before it, so no entry
    // was made.
    EXPECT_FALSE(map->triggerExists(PIAction));
    ASSERT_NE(map->getTriggerRemap(PIUse), nullptr);
    // The negative half was bound to action -1, which is stored as an entry like any other rather
    // than being dropped.
    ASSERT_NE(map->getTriggerRemap(-1), nullptr);
    EXPECT_EQ(map->getTriggerRemap(PIUse)->primary.axisOption, ControlMap::PositiveHalf);
    EXPECT_EQ(map->getTriggerRemap(-1)->primary.axisOption, ControlMap::NegativeHalf);
    ASSERT_NE(map->getAxisRemap(PIWalk), nullptr);
    // The misspelt device falls back to none, yet the entry is made and the valid second key is
    // kept. Key names respect case: IDKey_w is unknown although IDKey_W exists.
    EXPECT_EQ(map->getAxisRemap(PIWalk)->primary.device, IDFNone);
    EXPECT_EQ(map->getAxisRemap(PIWalk)->primary.positiveKey, IDKey_Unknown);
    EXPECT_EQ(map->getAxisRemap(PIWalk)->primary.negativeKey, IDKey_S);
    ASSERT_NE(map->getAxisRemap(PIRun), nullptr);
    // IDButton_32 has no bit and becomes 0, while IDButton_1 on the same line is still read as 2.
    EXPECT_EQ(map->getAxisRemap(PIRun)->primary.positiveButton, 0u);
    EXPECT_EQ(map->getAxisRemap(PIRun)->primary.negativeButton, 2u);
    ASSERT_NE(map->getAxisRemap(PIRoll), nullptr);
    // IDAxis_16 is not a known axis, so the default 0 is stored.
    EXPECT_EQ(map->getAxisRemap(PIRoll)->primary.axis, 0);

    // A deleted map stays the active map, and lines still fill it.
    EXPECT_EQ(run("ControlMap.deleteControlMap defaultGameControlMap"), "");
    EXPECT_EQ(controlMapManager->getControlMap("defaultGameControlMap"), nullptr);
    // Deleting removes the map from the lookup by name only; the active pointer is left as it was.
    EXPECT_EQ(controlMapManager->getActive(), map);
    EXPECT_EQ(run("ControlMap.addKeysToAxisMapping c_PIZoomMap IDFKeyboard IDKey_W IDKey_S"), "");
    EXPECT_TRUE(map->axisExists(PIZoomMap));

    // Without a manager there is no active map either, and no command of the maps runs.
    IControlMapManager* savedMaps = controlMapManager;
    controlMapManager = nullptr;
    // The helper has to check the manager pointer itself, since it is called here while that
    // pointer is null.
    EXPECT_EQ(getActiveControlMap(), nullptr);
    EXPECT_TRUE(refused("ControlMap.create x"));
    EXPECT_TRUE(refused("ControlMap.setButtonRiseTime 0.5"));
    // Later tests create maps through this manager, so the pointer has to come back.
    controlMapManager = savedMaps;
}

// Creating a map that exists makes that map the active one again, its entries kept, so its lines
// bind into it once more; the two spellings of the key trigger command are one command; a
// secondary line only writes once the primary made the entry.
TEST(IoModule, ControlMapLinesAndTheActiveMap) {
    ioModule();
    EXPECT_EQ(run("ControlMap.create edgeA"), "");
    auto* a = static_cast<ControlMap*>(controlMapManager->getActive());
    ASSERT_NE(a, nullptr);
    // Actions can be given as plain numbers as well as by constant name.
    EXPECT_EQ(run("ControlMap.addKeysToAxisMapping 0 IDFKeyboard IDKey_A IDKey_D"), "");
    EXPECT_TRUE(a->axisExists(0));
    EXPECT_EQ(run("ControlMap.create edgeB"), "");
    EXPECT_EQ(run("ControlMap.create edgeA"), "");
    // The same address as before: the second create found the existing map and did not build a new
    // one in its place.
    EXPECT_EQ(controlMapManager->getActive(), a);
    EXPECT_TRUE(a->axisExists(0));
    // A further line shows that map A really receives bindings again and is not merely reported as
    // active.
    EXPECT_EQ(run("ControlMap.addKeysToAxisMapping 1 IDFKeyboard IDKey_A IDKey_D"), "");
    EXPECT_TRUE(a->axisExists(1));

    EXPECT_EQ(run("ControlMap.create edgeB"), "");
    auto* b = static_cast<ControlMap*>(controlMapManager->getActive());
    ASSERT_NE(b, nullptr);
    // Two names must give two maps, or the checks on B below would say nothing about where the
    // lines went.
    EXPECT_NE(b, a);
    EXPECT_EQ(run("ControlMap.addKeyToTriggerMapping c_PIFire IDFKeyboard IDKey_F c_CMNonRepetive"), "");
    EXPECT_EQ(run("ControlMap.AddKeyToTriggerMapping c_PIReload IDFKeyboard IDKey_F c_CMNonRepetive"), "");
    // One action was bound with each spelling, and both must end up as the same kind of entry:
    // type 3, a key, with the 10000 of c_CMNonRepetive as its repeat time.
    for (int action : {PIFire, PIReload}) {
        const ControlMap::TriggerRemap* trigger = b->getTriggerRemap(action);
        ASSERT_NE(trigger, nullptr) << action;
        EXPECT_EQ(trigger->primary.mapType, 3);
        EXPECT_EQ(trigger->primary.key, IDKey_F);
        EXPECT_FLOAT_EQ(trigger->primary.repeatTime, 10000.0f);
    }

    const std::string line = "ControlMap.addKeysToAxisMapping c_PICameraX IDFKeyboard IDKey_Numpad6 IDKey_Numpad4";
    // With " 1" added the line asks for the secondary of an action that has no entry yet. It is
    // accepted without a message and binds nothing.
    EXPECT_EQ(run(line + " 1"), "");
    EXPECT_FALSE(b->axisExists(PICameraX));
    // The same line without the 1 makes the entry, so the secondary line after it now has
    // something to write into.
    EXPECT_EQ(run(line), "");
    EXPECT_EQ(run("ControlMap.addKeysToAxisMapping c_PICameraX IDFKeyboard IDKey_Numpad8 IDKey_Numpad2 1"), "");
    const ControlMap::AxisRemap* axis = b->getAxisRemap(PICameraX);
    ASSERT_NE(axis, nullptr);
    // The secondary line must leave the primary keys alone, so both pairs are checked.
    EXPECT_EQ(axis->primary.positiveKey, IDKey_Numpad6);
    EXPECT_EQ(axis->primary.negativeKey, IDKey_Numpad4);
    EXPECT_EQ(axis->secondary.positiveKey, IDKey_Numpad8);
    EXPECT_EQ(axis->secondary.negativeKey, IDKey_Numpad2);
}

// The key-binding files are lines of these commands: a binding line for every row of the five
// key-binding tables, written with names as the controls pages write them, builds exactly the
// entries the rows describe.
TEST(IoModule, BindingLinesOfTheKeyBindingTablesBuildTheirMaps) {
    using vosk::qv::menu::ControlsInput;
    ioModule();
    // The last column is the number of action ids to check, not of rows: PINumInput is 52, so
    // player actions 0 to 51 are covered.
    const struct {
        const char* mapName;
        const ControlsInput* rows;
        int count;
        int actions;
    } tables[] = {
        {"bindingsCommonGame", vosk::qv::menu::commonGameInputs, 7, GINumInput},
        {"bindingsCommonPlayer", vosk::qv::menu::commonPlayerInputs, 22, PINumInput},
        {"bindingsInfantry", vosk::qv::menu::infantryInputs, 18, PINumInput},
        {"bindingsLandSea", vosk::qv::menu::landSeaInputs, 13, PINumInput},
        {"bindingsAir", vosk::qv::menu::airInputs, 10, PINumInput},
    };
    // These are 24 different keys, more than the 22 rows of the longest table, so within one table
    // no two rows share their first key and a mixed-up row shows.
    const InputDeviceKeys keys[] = {IDKey_Q, IDKey_W, IDKey_E, IDKey_R, IDKey_T, IDKey_Y, IDKey_U, IDKey_I,
                                    IDKey_O, IDKey_P, IDKey_A, IDKey_S, IDKey_D, IDKey_F, IDKey_G, IDKey_H,
                                    IDKey_J, IDKey_K, IDKey_L, IDKey_Z, IDKey_X, IDKey_C, IDKey_V, IDKey_B};
    constexpr int keyCount = sizeof keys / sizeof *keys;
    // Uses the key's own stream output, so the line carries the name that belongs to the value and
    // no second list of names is needed.
    auto keyName = [](InputDeviceKeys key) {
        std::ostringstream out;
        out << key;
        return out.str();
    };
    for (const auto& table : tables) {
        SCOPED_TRACE(table.mapName);
        EXPECT_EQ(run(std::string("ControlMap.create ") + table.mapName), "");
        // Fetched by name, while the lines write to the active map. The checks pass only if create
        // made this very map the active one.
        auto* map = static_cast<ControlMap*>(controlMapManager->getControlMap(table.mapName));
        ASSERT_NE(map, nullptr);
        // What one action should hold when all rows have run. The defaults stand for an action
        // that no row binds.
        struct Expected {
            bool trigger = false, axis = false, button = false;
            InputDeviceKeys first{}, second{};
            float repeat = 0;
        };
        // Indexed by action id, not by row, so ids without a row have an entry too and are checked
        // to be unbound.
        std::vector<Expected> expected(table.actions);
        for (int i = 0; i < table.count; ++i) {
            const ControlsInput& row = table.rows[i];
            // The table holds constant names, which the console turns into numbers. A name it does
            // not know comes back as "<missing>", and stoi throws on that.
            const int action = std::stoi(constant(row.inputName));
            // The id is used as an index right after this, so a value outside the map's range has
            // to stop the test here.
            ASSERT_TRUE(action >= 0 && action < table.actions) << row.inputName;
            Expected& e = expected[action];
            e.first = keys[i % keyCount];
            // The second key is the neighbour of the first. The remainder keeps the index within
            // the array should a table grow to 24 rows or more.
            e.second = keys[(i + 1) % keyCount];
            std::string line;
            // A row without a mode name describes an axis and needs two keys; one with a mode is a
            // trigger, and its mode becomes the repeat time.
            if (row.modeName.empty()) {
                e.axis = true;
                line = "ControlMap.addKeysToAxisMapping " + row.inputName + " IDFKeyboard " + keyName(e.first) + " " +
                       keyName(e.second);
            } else {
                e.trigger = true;
                // The expected time comes from the constant whose name goes into the line, so the
                // table and the console must agree on its value.
                e.repeat = std::stof(constant(row.modeName));
                // Every third trigger row is bound to a mouse button: button i % 8.
                e.button = i % 3 == 2;
                // Row 11, for example, gives 11 % 3 = 2 and so a mouse button, number 11 % 8 = 3;
                // if it is a trigger row its line ends in "IDFMouse IDButton_3" and the mode name.
                line = e.button ? "ControlMap.addButtonToTriggerMapping " + row.inputName + " IDFMouse IDButton_" +
                                      std::to_string(i % 8) + " " + row.modeName
                                : "ControlMap.addKeyToTriggerMapping " + row.inputName + " IDFKeyboard " +
                                      keyName(e.first) + " " + row.modeName;
                // The field now carries the button number in place of a key. It is read that way
                // only where the button flag is set.
                if (e.button) e.first = static_cast<InputDeviceKeys>(i % 8);
            }
            EXPECT_EQ(run(line), "") << line;
        }
        // Runs over every id of the range, so a line that bound a wrong action is caught as well
        // as one that bound nothing.
        for (int action = 0; action < table.actions; ++action) {
            const Expected& e = expected[action];
            SCOPED_TRACE(action);
            EXPECT_EQ(map->triggerExists(action), e.trigger);
            EXPECT_EQ(map->axisExists(action), e.axis);
            if (e.trigger) {
                const ControlMap::TriggerMapping& t = map->getTriggerRemap(action)->primary;
                EXPECT_EQ(t.device, e.button ? IDFMouse : IDFKeyboard);
                // For triggers type 2 is a button and 3 a key.
                EXPECT_EQ(t.mapType, e.button ? 2 : 3);
                if (e.button) {
                    // The map stores a bit, so button 3 is expected as 1 shifted left by 3, which
                    // is 8.
                    EXPECT_EQ(t.button, 1u << e.first);
                } else {
                    EXPECT_EQ(t.key, e.first);
                }
                EXPECT_FLOAT_EQ(t.repeatTime, e.repeat);
                // No line here had the optional last argument, so the secondary must still be
                // without a device.
                EXPECT_EQ(map->getTriggerRemap(action)->secondary.device, IDFNone);
            }
            if (e.axis) {
                const ControlMap::AxisMapping& a = map->getAxisRemap(action)->primary;
                EXPECT_EQ(a.device, IDFKeyboard);
                // For an axis type 3 means two keys, the first pushing in the positive direction
                // and the second in the negative one.
                EXPECT_EQ(a.mapType, 3);
                EXPECT_EQ(a.positiveKey, e.first);
                EXPECT_EQ(a.negativeKey, e.second);
                EXPECT_EQ(map->getAxisRemap(action)->secondary.device, IDFNone);
            }
        }
    }
}
