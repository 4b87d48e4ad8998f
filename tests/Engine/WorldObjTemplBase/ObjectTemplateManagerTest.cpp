// The template manager: creation, the name index, ids, deletion, class names, creation files,
// used templates, pre-caching and the two tree searches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Hash.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/UnixFileSystem.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "../IoFile/IoTestSupport.h"
#include "TemplateTestKinds.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

using namespace korrin_test;

namespace {

// Runs the template manager through its interface, with a few templates per test, and compares
// lookups, ids and warning text after each step. The fixture makes a fresh manager, names two
// template classes and sends channel output into a string that channels() reads and empties. Most
// tests create through make(), which also changes the active template, so the order of creations
// matters for both ids and active template. The global objectTemplateManager is set only in the
// script file test, whose console command needs it. Casts to the concrete class reach what the
// interface does not offer.
class ObjectTemplateManagerTest : public ::testing::Test {
protected:
    ObjectTemplateManagerTest() {
        // The factory returns a reference that the fixture owns until its destructor releases it.
        mManager =
            static_cast<IObjectTemplateManager*>(ObjectTemplateManager::create(IID_IObjectTemplateManager, nullptr));
        // Only these two class names are known at first. One test relies on "Bundle" being absent
        // to see a creation by class name fail.
        mManager->registerTemplateClass(CID_SimpleObjectTemplate, "SimpleObject");
        mManager->registerTemplateClass(CID_SpawnPointTemplate, "SpawnPoint");
        setChannelStream(&mChannels);
    }
    ~ObjectTemplateManagerTest() override {
        // The stream is a member and is destroyed after this body, so the channel must stop using
        // it first.
        setChannelStream(nullptr);
        mManager->deleteAll();
        mManager->release();
    }
    std::string channels() {
        std::string text = mChannels.str();
        mChannels.str("");
        return text;
    }
    IObjectTemplate* make(const std::string& name, uint32_t classId = CID_SimpleObjectTemplate) {
        // createTemplate returns a const pointer; the cast lets tests change flags and names. Null
        // passes through unchanged when a creation is refused.
        return const_cast<IObjectTemplate*>(mManager->createTemplate(classId, name));
    }

    // Declared first, so it is built before the other members and destroyed after them. It
    // therefore still exists while the destructor body deletes the templates.
    OwnClassManager mClasses;
    IObjectTemplateManager* mManager;
    std::ostringstream mChannels;
};

TEST(ObjectTemplateNameHashTest, NameIndexHashIgnoresCase) {
    EXPECT_EQ(calcStringHashValueNoCase("abc"), 5188u);
    // Names are looked up without regard to case, so two spellings of one name must give the same
    // hash; otherwise "CRATE" would search another bucket than "crate".
    EXPECT_EQ(calcStringHashValueNoCase("ABC"), 5188u);
    // The remainder fits 3011 buckets: 5188 - 3011 = 2177.
    EXPECT_EQ(calcStringHashValueNoCase("abc") % ObjectTemplateManager::NameBuckets, 2177u);
    EXPECT_EQ(calcStringHashValueNoCase("a"), 260u);
    EXPECT_EQ(calcStringHashValueNoCase(""), 0u);
}

TEST_F(ObjectTemplateManagerTest, FactoryAndInterfaces) {
    // Any non-null outer object is refused, and the next line shows the same for an interface id
    // the manager does not implement.
    EXPECT_EQ(ObjectTemplateManager::create(IID_IObjectTemplateManager, mManager), nullptr);
    EXPECT_EQ(ObjectTemplateManager::create(50031, nullptr), nullptr);
    EXPECT_EQ(mManager->queryInterface(IID_IBase), mManager);
    EXPECT_EQ(mManager->queryInterface(50020), nullptr);
    EXPECT_EQ(mManager->getClassID(), CID_ObjectTemplateManager);
}

TEST_F(ObjectTemplateManagerTest, CreatesNamesAndNumbersTemplatesAndRefusesADuplicateName) {
    IObjectTemplate* crate = make("crate");
    ASSERT_NE(crate, nullptr);
    // Numbering starts at 0, so 0 is a real template id and cannot serve as "no template".
    EXPECT_EQ(crate->getId(), 0u);
    EXPECT_EQ(crate->getName(), "crate");
    EXPECT_EQ(mManager->getActiveObjectTemplate(), crate);
    EXPECT_EQ(make("barrel", CID_SpawnPointTemplate)->getId(), 1u);
    EXPECT_EQ(channels(), "");

    // Differs from "crate" only in case and so counts as a duplicate. The refusal also clears the
    // active template, while the first crate stays reachable by name and id.
    EXPECT_EQ(make("Crate"), nullptr);
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: ------------- objecttemplate:Crate found. create fails. ");
    EXPECT_EQ(mManager->getActiveObjectTemplate(), nullptr);
    EXPECT_EQ(mManager->getTemplate("CRATE"), crate);
    EXPECT_EQ(mManager->getTemplate(0u), crate);

    // An unregistered class or class name: null, no active template, no message.
    mManager->setActiveObjectTemplate(crate);
    // Crate was made active just before, so the null seen next can only come from this failed
    // creation.
    EXPECT_EQ(make("box", 12345), nullptr);
    EXPECT_EQ(mManager->getActiveObjectTemplate(), nullptr);
    mManager->setActiveObjectTemplate(crate);
    // "Bundle" is not registered in this fixture, so the class name leads to no class and the
    // creation fails as silently as the unknown id did.
    EXPECT_EQ(mManager->createTemplate("Bundle", "box"), nullptr);
    EXPECT_EQ(mManager->getActiveObjectTemplate(), nullptr);
    EXPECT_EQ(channels(), "");

    // By class name, any leading part.
    const IObjectTemplate* box = mManager->createTemplate("spawn", "box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getClassID(), CID_SpawnPointTemplate);
    // Crate took 0 and barrel 1. The three refused creations in between took none, so box gets 2.
    EXPECT_EQ(box->getId(), 2u);  // failed creations use no id
}

TEST_F(ObjectTemplateManagerTest, LookUpsByNameClassObjectAndTemplate) {
    IObjectTemplate* crate = make("crate");
    EXPECT_EQ(mManager->getTemplate(""), nullptr);
    // A template name has to match as a whole, unlike a class name, where a leading part is
    // enough.
    EXPECT_EQ(mManager->getTemplate("cr"), nullptr);
    EXPECT_EQ(mManager->getTemplate("crate", CID_SimpleObjectTemplate), crate);
    // Only the exact class: the base class id matches no template.
    EXPECT_EQ(mManager->getTemplate("crate", CID_ObjectTemplate), nullptr);
    // The crate does implement the base class, so the null above comes from comparing the exact
    // class id and not from a missing base.
    EXPECT_NE(crate->queryImplementation(CID_ObjectTemplate), nullptr);
    EXPECT_EQ(mManager->getTemplate(crate, CID_SimpleObjectTemplate), crate);
    EXPECT_EQ(mManager->getTemplate(crate, CID_SpawnPointTemplate), nullptr);
    // A bare nullptr would fit more than one overload, so the cast picks the one for templates.
    EXPECT_EQ(mManager->getTemplate(static_cast<const IObjectTemplate*>(nullptr), 0), nullptr);
    TestObject object(crate), bare;
    EXPECT_EQ(mManager->getTemplate(&object, CID_SimpleObjectTemplate), crate);
    EXPECT_EQ(mManager->getTemplate(&object, CID_SpawnPointTemplate), nullptr);
    // An object without a template gives null whatever class is asked for, just like a null object
    // below.
    EXPECT_EQ(mManager->getTemplate(&bare, 0), nullptr);
    EXPECT_EQ(mManager->getTemplate(static_cast<const IObject*>(nullptr), CID_SimpleObjectTemplate), nullptr);
    EXPECT_EQ(mManager->getTemplate(7u), nullptr);
}

TEST_F(ObjectTemplateManagerTest, AnEmptyNameIsFoundOnlyByIdAndOnlyOnce) {
    IObjectTemplate* unnamed = make("");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(mManager->getTemplate(""), nullptr);
    EXPECT_EQ(mManager->getTemplate(0u), unnamed);
    // The lookup by empty name finds nothing, yet the duplicate check still sees the first unnamed
    // template. The warning therefore has nothing between "objecttemplate:" and " found".
    EXPECT_EQ(make(""), nullptr);
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: ------------- objecttemplate: found. create fails. ");
}

TEST_F(ObjectTemplateManagerTest, DeletedTemplatesLeaveEveryIndexAndIdsAreNeverReused) {
    IObjectTemplate* crate = make("crate");
    IObjectTemplate* barrel = make("barrel");
    crate->updateFlags(OTFTemplateHasBeenUsed, 0);
    barrel->updateFlags(OTFTemplateHasBeenUsed, 0);
    // The null put in beforehand shows that getAllUsedTemplates appends. That is why the vector is
    // cleared before the second call.
    std::vector<const IObjectTemplate*> used{nullptr};
    mManager->getAllUsedTemplates(used);
    EXPECT_EQ(used, (std::vector<const IObjectTemplate*>{nullptr, crate, barrel}));

    // Deletion by name ignores case too. The checks that follow go through the id, the name and
    // the used list, as a pointer left in one of them would dangle.
    mManager->deleteTemplate("CRATE");
    EXPECT_EQ(mManager->getTemplate(0u), nullptr);
    EXPECT_EQ(mManager->getTemplate("crate"), nullptr);
    used.clear();
    mManager->getAllUsedTemplates(used);
    EXPECT_EQ(used, (std::vector<const IObjectTemplate*>{barrel}));
    // The active template is left to the caller.
    EXPECT_EQ(mManager->getActiveObjectTemplate(), barrel);
    // A null template and an unknown name are both accepted and change nothing.
    mManager->deleteTemplate(static_cast<const IObjectTemplate*>(nullptr));
    mManager->deleteTemplate("nothing");

    // A name freed by deletion can be used again; the id goes on.
    EXPECT_EQ(make("crate")->getId(), 2u);
    // Unlike a single deletion, this also clears the active template.
    mManager->deleteAll();
    EXPECT_EQ(mManager->getActiveObjectTemplate(), nullptr);
    EXPECT_EQ(mManager->getTemplate("barrel"), nullptr);
    EXPECT_EQ(mManager->getTemplate(1u), nullptr);
    auto* list = static_cast<ObjectTemplateManager*>(mManager);
    EXPECT_TRUE(list->mTemplateList.empty());
    // Ids 0, 1 and 2 have been given out, so the next is 3: deleteAll empties the indexes but
    // leaves the counter alone.
    EXPECT_EQ(make("barrel")->getId(), 3u);
}

TEST_F(ObjectTemplateManagerTest, ARenamedTemplateIsStillDeletedCleanly) {
    IObjectTemplate* crate = make("crate");
    IObjectTemplate* box = make("box");
    crate->setName("box");  // the index keeps "crate"
    // The template now calls itself "box" but is indexed as "crate". Removing the entry by its
    // present name would hit the other template, which the last check expects to find still in
    // place.
    mManager->deleteTemplate(crate);
    EXPECT_EQ(mManager->getTemplate("crate"), nullptr);
    EXPECT_EQ(mManager->getTemplate("box"), box);
}

TEST_F(ObjectTemplateManagerTest, DeleteAllFreesEveryNameEvenOfRenamedTemplates) {
    // Two templates that took each other's names, one renamed to a name nobody holds, one kept.
    IObjectTemplate* crate = make("crate");
    IObjectTemplate* box = make("box");
    make("barrel")->setName("keg");
    make("lamp");
    // After the swap each of the two templates carries the name under which the other is indexed,
    // so clearing the index by current names would be misled.
    crate->setName("box");
    box->setName("crate");
    mManager->deleteAll();
    // "barrel" is the indexed name of the renamed template and "keg" its later one, so both have
    // to be tried.
    for (const char* name : {"crate", "box", "barrel", "keg", "lamp"}) {
        EXPECT_EQ(mManager->getTemplate(name), nullptr) << name;
        // Creating the name again is the stricter test: an entry left behind would make the
        // duplicate check refuse it even if the lookup found nothing.
        EXPECT_NE(make(name), nullptr) << name;
    }
}

TEST_F(ObjectTemplateManagerTest, DeleteAllAndRestartIdsLeavesTheManagerAsNew) {
    make("crate");
    make("spawn", CID_SpawnPointTemplate)->setName("renamed");
    // Goes further than deleteAll, which keeps counting: after this call the next template gets id
    // 0.
    static_cast<ObjectTemplateManager*>(mManager)->deleteAllAndRestartIds();
    EXPECT_EQ(mManager->getActiveObjectTemplate(), nullptr);
    EXPECT_EQ(mManager->getTemplate(0u), nullptr);
    EXPECT_EQ(mManager->getTemplate(1u), nullptr);
    EXPECT_TRUE(static_cast<ObjectTemplateManager*>(mManager)->mTemplateList.empty());
    // Numbering starts at 0 again, the names are free and the classes are still known.
    const IObjectTemplate* spawn = mManager->createTemplate("SpawnPoint", "spawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->getId(), 0u);
    EXPECT_EQ(spawn->getClassID(), CID_SpawnPointTemplate);
    EXPECT_EQ(make("crate")->getId(), 1u);
    // Id and name lead to the same object, so both indexes were refilled consistently after the
    // restart.
    EXPECT_EQ(mManager->getTemplate(1u), mManager->getTemplate("crate"));
    EXPECT_EQ(mManager->getClassNameFromTemplateClassID(CID_SimpleObjectTemplate), "SimpleObject");
}

TEST_F(ObjectTemplateManagerTest, ClassNamesByLeadingPartLowestClassIdFirst) {
    // A separate manager is needed because the fixture's own already knows two classes. An id of 0
    // stands for "no class found".
    auto* fresh =
        static_cast<IObjectTemplateManager*>(ObjectTemplateManager::create(IID_IObjectTemplateManager, nullptr));
    EXPECT_EQ(fresh->getClassIDFromTemplateClassName(""), 0u);  // nothing registered
    fresh->release();

    mManager->registerTemplateClass(CID_BundleTemplate, "Bundle");
    mManager->registerTemplateClass(CID_FreeCameraTemplate, "FreeCamera");
    // The text must be a leading part of a class name, ignoring case. "S" fits SimpleObject and
    // SpawnPoint, and the lower id wins; "" fits every name and so yields Bundle, the lowest id of
    // the four. "SimpleObjects" is longer than the name, and "Camera" occurs in FreeCamera but not
    // at its start, so both give 0.
    const struct {
        const char* text;
        uint32_t classId;
    } cases[] = {
        {"SimpleObject", CID_SimpleObjectTemplate},
        {"simpleobject", CID_SimpleObjectTemplate},
        {"Simple", CID_SimpleObjectTemplate},
        {"S", CID_SimpleObjectTemplate},
        {"sp", CID_SpawnPointTemplate},
        {"", CID_BundleTemplate},
        {"SimpleObjects", 0},
        {"Camera", 0},
        {"freecamera", CID_FreeCameraTemplate},
    };
    for (const auto& c : cases) EXPECT_EQ(mManager->getClassIDFromTemplateClassName(c.text), c.classId) << c.text;

    // A name registered again under another id moves there; a known id can be renamed.
    mManager->registerTemplateClass(100, "X");
    // "x" equals "X" when case is ignored, so the name moves from id 100 to id 200. Id 100 is left
    // without a name and reports the fallback text.
    mManager->registerTemplateClass(200, "x");
    EXPECT_EQ(mManager->getClassNameFromTemplateClassID(100), "UnknownTemplateClass");
    EXPECT_EQ(mManager->getClassIDFromTemplateClassName("X"), 200u);
    // Naming id 200 again replaces "x" and adds no second entry, as the list below shows.
    mManager->registerTemplateClass(200, "Crate");
    EXPECT_EQ(mManager->getClassNameFromTemplateClassID(200), "Crate");
    mManager->registerTemplateClass(CID_BundleTemplate, "Bundle");

    std::list<std::pair<uint32_t, std::string>> classes{{1, "kept"}};
    mManager->getTemplateClasses(classes);
    // Entries follow the one already in the list and come in order of class id, not of
    // registration: 200 stands before Bundle although it was registered later. Id 100 is gone.
    EXPECT_EQ(classes, (std::list<std::pair<uint32_t, std::string>>{{1, "kept"},
                                                                    {200, "Crate"},
                                                                    {CID_BundleTemplate, "Bundle"},
                                                                    {CID_SimpleObjectTemplate, "SimpleObject"},
                                                                    {CID_SpawnPointTemplate, "SpawnPoint"},
                                                                    {CID_FreeCameraTemplate, "FreeCamera"}}));
}

TEST_F(ObjectTemplateManagerTest, PreCachesMarkedTemplatesThatAreNotUsed) {
    IObjectTemplate* a = make("a");
    IObjectTemplate* b = make("b");
    IObjectTemplate* c = make("c");
    make("d");
    a->updateFlags(OTFPreCacheObject, 0);
    // Carries both marks, so it must be skipped; d carries neither. Only a and c are left to
    // pre-cache.
    b->updateFlags(OTFPreCacheObject | OTFTemplateHasBeenUsed, 0);
    c->updateFlags(OTFPreCacheObject, 0);
    // The counter is global and other tests may have raised it, so only the difference is
    // compared: one object each for a and c.
    const int made = gTestObjectsMade;
    mManager->preCacheObjects();
    EXPECT_EQ(channels(), "\nSTREAM_DEBUG: PreCaching template: a\nSTREAM_DEBUG: PreCaching template: c");
    EXPECT_EQ(gTestObjectsMade, made + 2);
    // The objects made for pre-caching are only temporary; none may stay alive after the call.
    EXPECT_EQ(gLiveTestObjects, 0);
    mManager->preCacheObjects();  // both are used now
    EXPECT_EQ(channels(), "");
}

TEST_F(ObjectTemplateManagerTest, TreeSearchesArePreOrderAndTheObjectComesFirst) {
    IObjectTemplate* crate = make("crate");
    IObjectTemplate* spawn = make("spawn", CID_SpawnPointTemplate);
    // root(crate, 1) -> first(spawn, 2) -> deep(crate, 3); first's sibling second(crate, 3)
    TestObject root(crate, 1), first(spawn, 2), deep(crate, 3), second(crate, 3);
    // The links are set by hand between local objects: first is the child of root, and second is
    // reached only through first's sibling link.
    root.mFirstChild = &first;
    first.mNextSibling = &second;
    first.mFirstChild = &deep;
    EXPECT_EQ(mManager->getObjectOfCIDAndInputId(&root, CID_SimpleObjectTemplate, 1), &root);
    EXPECT_EQ(mManager->getObjectOfCIDAndInputId(&root, CID_SpawnPointTemplate, 2), &first);
    // Deep and second both match crate with id 3. Children are visited before siblings, so the
    // order is root, first, deep, second, and deep is found.
    EXPECT_EQ(mManager->getObjectOfCIDAndInputId(&root, CID_SimpleObjectTemplate, 3), &deep);
    // Class and input id must match on one and the same object: root has id 1 but is no spawn
    // point, and first is a spawn point but has id 2.
    EXPECT_EQ(mManager->getObjectOfCIDAndInputId(&root, CID_SpawnPointTemplate, 1), nullptr);
    EXPECT_EQ(mManager->getObjectOfCIDAndInputId(nullptr, CID_SpawnPointTemplate, 1), nullptr);

    // The input id is a signed byte.
    TestObject negative(crate, 255);
    // 255 stored in a signed byte reads as -1, so the search has to be given -1 to find this
    // object.
    EXPECT_EQ(mManager->getObjectOfCIDAndInputId(&negative, CID_SimpleObjectTemplate, -1), &negative);

    second.mExtraInterface = 50023;
    deep.mExtraInterface = 50023;
    EXPECT_EQ(mManager->getObjectOfIIDAndInputId(&root, 50023, 3), &deep);
    // The start object is tested itself, so the search may begin at second and return it.
    EXPECT_EQ(mManager->getObjectOfIIDAndInputId(&second, 50023, 3), &second);
    // First has input id 2 but lacks the interface, so nothing matches both.
    EXPECT_EQ(mManager->getObjectOfIIDAndInputId(&root, 50023, 2), nullptr);
}

// Creates a template of the class name and name given, as the template script command does.
std::list<ConsoleObject*>& creationCommands() {
    static std::list<ConsoleObject*> list;
    return list;
}
SetConsoleClassDefaults sTemplateTestDefaults("TemplateTest", c_fullAccess);
// The lambda uses the global manager, which the test has to set before it runs a script. It drops
// the returned pointer, so a refused creation shows up only as a warning on the channel.
ConsoleMethod<void(const std::string&, const std::string&)> sTemplateTestCreate(
    creationCommands(), "create",
    [](const std::string& kind, const std::string& name) { objectTemplateManager->createTemplate(kind, name); });

TEST_F(ObjectTemplateManagerTest, RemembersTheScriptFileEachTemplateCameFrom) {
    TempDir dir;
    registerFileModule();
    auto* files = new io::FileManager();
    auto* unix = new io::UnixFileSystem();
    files->setBaseSystem(unix);
    // The previous file manager is remembered because the global is swapped for the length of this
    // test and must be put back.
    io::IFileManager* previous = io::fileManager;
    io::fileManager = files;
    // The second line asks for the same name in other case and with a shortened class name. It is
    // refused, and crate must keep its record of this file.
    writeText(dir / "templates/crate.con", "TemplateTest.create SimpleObject crate\nTemplateTest.create Spawn Crate\n");
    mainConsoleObjects.registerConsoleObjects(creationCommands());
    objectTemplateManager = mManager;
    std::string result;
    io::mainConsole->executeLine("run " + dir.path() + "/templates/crate.con\n", result, false, false, false, true,
                                 false);
    // Made after the script has ended, so no script file is being run at this moment.
    make("typed");
    objectTemplateManager = nullptr;
    // The global goes back to the earlier file manager before the test's own is released, so it
    // does not point to a freed object.
    io::fileManager = previous;
    files->release();
    unix->release();
    mainConsoleObjects.unregisterConsoleObjects(creationCommands());

    ASSERT_NE(mManager->getTemplate("crate"), nullptr);
    // The file is recorded with the path given to the run command, and the template name is
    // matched without regard to case.
    EXPECT_EQ(mManager->getWorkingFolderAndFile("CRATE"), dir.path() + "/templates/crate.con");
    EXPECT_EQ(channels(), "\nSTREAM_WARNING: ------------- objecttemplate:Crate found. create fails. ");
    // The warning ends with the console's working path.
    const std::string savedPath = io::mainConsole->getWorkingPath();
    // A path with mixed case makes visible that the warning prints it unchanged. The old path is
    // restored right after the refused creation, since the console is shared.
    io::mainConsole->setWorkingPath("mods/KORRIN/Objects/");
    make("CRATE");
    io::mainConsole->setWorkingPath(savedPath);
    EXPECT_EQ(channels(),
              "\nSTREAM_WARNING: ------------- objecttemplate:CRATE found. create fails. mods/KORRIN/Objects/");
    // A template made outside a script and an unknown name both give empty text, so the result
    // alone does not tell whether the template exists.
    EXPECT_EQ(mManager->getWorkingFolderAndFile("typed"), "");
    EXPECT_EQ(mManager->getWorkingFolderAndFile("missing"), "");
}

}  // namespace
