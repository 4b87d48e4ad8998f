// Reading templates and objects back: the loaders, the template folder lookup and script runner,
// the quick reload with its pruning, and folder archives restored into loose files. Each case
// runs in a fresh working folder holding the content it needs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AdmWorld.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoFile/FlatArchive.h"
#include "Engine/ToolObject/QuickReload.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/IBundleTemplate.h"
#include "Engine/WorldObjTemplLod/ObjTemplLodModule.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "RERiruVodOrez/IGame.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "REZudizUruruz/ObjectHelpers.h"
#include "support/TestGame.h"
#include "support/TestPaths.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The two conditions are nested rather than joined with &&, because a preprocessor without
// __has_feature could not parse the call in the inner one. Without this macro the allocation hooks
// near the end of the file drop out.
#define KORRIN_TEST_MALLOC_HOOKS 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

using namespace adm_test;
using korrin_test::runLine;
using korrin_test::TestGame;
namespace fs = std::filesystem;

namespace {

// Hands destroyed objects to the deferred destruction, as the game server does.
class ReloadGame final : public TestGame {
public:
    // Both counting methods return a constant, so taking or dropping references never deletes the
    // game; the fixture's unique_ptr alone decides its lifetime.
    int addRef() override { return 1; }
    int release() override { return 1; }
    // Both accepted ids give this same object, and any other id gives null. The cast is needed
    // because the method is const but hands out a mutable pointer.
    IBase* queryInterface(uint32_t iid) const override {
        return iid == vosk::qv::IID_IGame || iid == IID_IBase ? const_cast<ReloadGame*>(this) : nullptr;
    }
    // With an empty level path the object scripts resolve to names such as "level/Objects.con"
    // directly under the working folder, which is where the tests write them.
    std::string getGameLevelPath() const override { return std::string(); }
    // Null and an object already destroyed give false, so a second request never calls destroy()
    // twice. Tests call objectManager->destroyObjects() afterwards to carry out what was deferred.
    bool destroyObject(IObject* object) override {
        if (object == nullptr || object->isObjectDestroyed()) return false;
        object->destroy();
        return true;
    }
};

// Each test gets its own temporary folder, an archive handler registered with the global file
// manager and a ReloadGame in the global game pointer. TearDown has to undo all three, as later
// tests in the process share those globals.
class Reload : public AdmWorld {
protected:
    void SetUp() override {
        // The base set-up runs first because the next lines already use classManager and
        // objectTemplateManager.
        AdmWorld::SetUp();
        lodModule = new ObjTemplLodModule();
        classManager->registerServer(lodModule);
        // This ties the script name "LodObject" to its class id, so that
        // createTemplate("LodObject", ...) works in the pruning tests.
        objectTemplateManager->registerTemplateClass(CID_LodObjectTemplate, "LodObject");
        // The tests write and load by relative path, so the folder has to be entered before any of
        // them touches a file.
        ASSERT_TRUE(folder.enter("/tmp/korrin-reload-XXXXXX"));
        handler = new io::FlatArchiveHandler();
        io::fileManager->addArchiveHandler(handler);
        game = std::make_unique<ReloadGame>();
        // The previous global is kept so that TearDown can put it back instead of leaving a
        // pointer to this fixture's game.
        savedGame = vosk::qv::game;
        vosk::qv::game = game.get();
        // Reading the output here throws away what set-up printed, so the first lines() call in a
        // test begins with that test's own messages.
        out();
    }
    void TearDown() override {
        // The global goes back first, while the fixture's game still exists; the unique_ptr
        // destroys that game only when the fixture itself goes.
        vosk::qv::game = savedGame;
        // Archives added by a test are dropped before the handler that opened them is
        // unregistered, and the handler's own reference is released last.
        io::fileManager->clearArchives();
        io::fileManager->removeArchiveHandler(handler);
        handler->release();
        folder.leave();
        AdmWorld::TearDown();
        // The module was registered with the class manager, so this reference is held until the
        // base tear-down has finished with the world.
        lodModule->release();
    }

    static void write(const std::string& path, const std::string& text) {
        fs::path p(path);
        // A bare name such as "pack.py" has an empty parent path, which create_directories must
        // not be given.
        if (p.has_parent_path()) fs::create_directories(p.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of the statement and
        // the text can be read as soon as write returns. An existing file is replaced.
        std::ofstream(p, std::ios::binary) << text;
    }
    // The channel lines written since the last call, each with its prefix word ("DEBUG: ...").
    std::vector<std::string> lines() {
        // Cuts the output at each "\nSTREAM_" and drops whatever precedes the first one. The call
        // uses the output up, so a test that filters the same messages twice has to keep the
        // returned vector.
        std::vector<std::string> result;
        const std::string text = out();
        const std::string mark = "\nSTREAM_";
        for (size_t at = text.find(mark); at != std::string::npos;) {
            const size_t next = text.find(mark, at + 1);
            // For "\nSTREAM_A\nSTREAM_B" the mark is 8 long and the hits are at 0 and 9, so the
            // first piece is substr(8, 1), "A". With no further mark the count is npos and the
            // piece runs to the end of the text, newlines included.
            result.push_back(text.substr(at + mark.size(), next == std::string::npos ? next : next - at - mark.size()));
            at = next;
        }
        return result;
    }
    // Keeps the entries that start with the prefix, in their order: rfind with position 0 can
    // match only at the very beginning.
    static std::vector<std::string> only(const std::vector<std::string>& all, const std::string& prefix) {
        std::vector<std::string> picked;
        for (const std::string& l : all)
            if (l.rfind(prefix, 0) == 0) picked.push_back(l);
        return picked;
    }
    // Packs (name, content) entries with the independent archive writer.
    static void pack(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries) {
        // Builds the inside of a Python list: the entry a.con with content x becomes ('a.con',
        // 'x'.encode()),. As encode() writes UTF-8, a content byte of 0x80 or more would be packed
        // as two bytes, so contents should stay ASCII.
        std::string list;
        for (const auto& [name, content] : entries) list += "(" + quote(name) + ", " + quote(content) + ".encode()),";
        fs::create_directories(fs::path(archive).parent_path());
        // The tools folder is put first on Python's module path, so the import finds the zpk
        // module there whatever the working folder is.
        const std::string script = "import sys; sys.path.insert(0, " +
                                   quote(korrin_test::sourceDir() + "/tools/testtools") + "); import zpk; open(" +
                                   quote(archive) + ", 'wb').write(zpk.build([" + list + "]))";
        write("pack.py", script);
        // The assertion returns from pack only, not from the calling test, which goes on with the
        // failure recorded. On success the script is removed so that it does not lie among the
        // files under test.
        ASSERT_EQ(std::system("/usr/bin/python3 pack.py"), 0);
        fs::remove("pack.py");
    }
    // Makes a single-quoted Python literal. Printable ASCII passes through, except the backslash
    // and the quote; everything else is written as a hex escape, so a newline becomes \x0a and an
    // apostrophe \x27.
    static std::string quote(const std::string& text) {
        std::string q = "'";
        for (unsigned char c : text) {
            if (c >= 0x20 && c < 0x7f && c != '\\' && c != '\'') {
                q += static_cast<char>(c);
            } else {
                // Room for the backslash, the x, two digits and the terminator. Two digits are
                // enough because c is an unsigned char and is not sign-extended.
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
                q += escaped;
            }
        }
        return q + "'";
    }
    IObject* place(const IObjectTemplate* t, const Pos3& position) {
        IObject* object = collide(objectTemplateAdm.createObject(t, position));
        return object;
    }
    // The registered objects of the template, by ascending id.
    std::vector<IObject*> objectsOf(const IObjectTemplate* t) {
        // Templates are compared by pointer, not by name, so after a reload the objects of the old
        // template are not mistaken for those of a new one with the same name.
        std::vector<IObject*> found;
        for (const auto& [id, object] : objectManager->getAllRegisteredObjects())
            if (object->getTemplate() == t) found.push_back(object);
        return found;
    }
    // The object pointer is compared but never dereferenced, so it may belong to an object already
    // deleted. For that reason tests read the id beforehand, and matching both tells the object
    // from a later one that took its id.
    bool registered(IObject* object, unsigned id) {
        const auto& all = objectManager->getAllRegisteredObjects();
        auto it = all.find(id);
        return it != all.end() && it->second == object;
    }

    korrin::test::WorkingFolder folder;
    // The module and the handler are raw pointers because TearDown gives them up through
    // release(); only the game is owned by a smart pointer.
    ObjTemplLodModule* lodModule = nullptr;
    io::FlatArchiveHandler* handler = nullptr;
    std::unique_ptr<ReloadGame> game;
    vosk::qv::IGame* savedGame = nullptr;
};

// ---- Loaders -------------------------------------------------------------------------------------

TEST_F(Reload, LoadingAMissingObjectScriptKeepsEveryObject) {
    IObject* kept = place(simpleTemplate("crate"), Pos3(1, 2, 3));
    const unsigned id = kept->getId();
    EXPECT_EQ(runLine("Object.loadAll nosuch"), "0");
    EXPECT_EQ(runLine("Editor.loadAllTemplatesAndObjects"), "0");  // neither script exists
    // Carries out any deferred destruction now; without it, an object that was merely marked for
    // deletion could still be in the registry and the check below would miss it.
    objectManager->destroyObjects();
    EXPECT_TRUE(registered(kept, id));
    EXPECT_NE(objectTemplateManager->getTemplate("crate"), nullptr);
    {
        // A remote user's path with a ".." part is refused before anything is deleted (it names a
        // script that exists).
        write("outside.con", "Object.deleteAll\n");
        // The request counts as remote while this object lives, so the surrounding braces keep the
        // stricter rule from reaching later commands.
        io::RemoteRequestScope remote;
        EXPECT_EQ(runLine("Object.loadAll ../outside.con"), "0");
    }
    const auto warnings = only(lines(), "WARNING: ");
    ASSERT_EQ(warnings.size(), 3u);
    // Only the beginning is compared, as the warning goes on after these words. The path shows
    // that "level/" is put before the given name ahead of the check.
    EXPECT_EQ(warnings[2].rfind("WARNING: loadAllObjects: path \"level/../outside.con\" refused for a remote user", 0),
              0u)
        << warnings[2];
    EXPECT_EQ(warnings[0], "WARNING: loadAllObjects: no script \"level/nosuch.con\"; nothing was deleted");
    EXPECT_EQ(warnings[1], "WARNING: loadAllObjects: no script \"level/Objects.con\"; nothing was deleted");
}

TEST_F(Reload, TemplatesLoadBeforeTheObjectsMadeFromThem) {
    place(simpleTemplate("old"), Pos3(0, 0, 0));
    write("object/ObjectTemplates.con", "ObjectTemplate.create SimpleObject crate\n");
    write("level/Objects.con", "Object.create crate\nObject.hasCollision 1\nObject.absolutePosition 4/5/6\n");
    EXPECT_EQ(runLine("Editor.loadAllTemplatesAndObjects"), "1");
    // Loading only queues the old objects for destruction; this finishes the job before objects
    // are counted.
    objectManager->destroyObjects();
    EXPECT_EQ(objectTemplateManager->getTemplate("old"), nullptr);
    const IObjectTemplate* crate = objectTemplateManager->getTemplate("crate");
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(objectsOf(crate).size(), 1u);
    expectPosition(objectsOf(crate)[0], 4, 5, 6);
    EXPECT_EQ(runLine("Object.active"), "NoObject");  // the objects' load leaves none active

    // Object.loadAll with a file of its own replaces the objects; ObjectTemplate.loadAll the templates.
    write("level/Two.con", "Object.create crate\nObject.hasCollision 1\nObject.create crate\nObject.hasCollision 1\n");
    EXPECT_EQ(runLine("Object.loadAll Two.con"), "1");
    objectManager->destroyObjects();
    // Two objects, not three: the one from the first load was replaced, not added to.
    EXPECT_EQ(objectsOf(crate).size(), 2u);
    EXPECT_EQ(runLine("ObjectTemplate.loadAll"), "1");
    objectManager->destroyObjects();
    // The template has to be looked up again, because loadAll replaced the templates and the
    // earlier crate pointer no longer names a registered one.
    const IObjectTemplate* again = objectTemplateManager->getTemplate("crate");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(objectsOf(again).empty());
    EXPECT_EQ(runLine("ObjectTemplate.active"), "NoObjectTemplate");
}

// ---- Folder lookup and the script runner ---------------------------------------------------------

TEST_F(Reload, FindObjectFileProbesEachPrefixWithBothNames) {
    write("Objects/Vehicles/Land/Truck/Objects.con", "");
    write("Objects/Vehicles/Land/Tank/Objects.con", "");
    write("Objects/Vehicles/Sea/BoatLod/Objects.con", "");  // the full name, under a later prefix
    write("Objects/Vehicles/Air/Boat/Objects.con", "");     // the shortened name, under an earlier one
    write("pack/Objects/Vehicles/Other/Plane/Objects.con", "");
    pack("Archives/Objects.zpk", {{"Objects/Vehicles/Other/Plane/Objects.con", "rem packed\n"}});
    // Plane has its folder only inside this archive, the loose copy lying under "pack/", so its
    // case shows that the lookup sees archived files as well as loose ones.
    ASSERT_TRUE(io::fileManager->addArchive("Archives/", "Objects.zpk"));

    struct Case {
        const char* name;
        bool found;
        const char* folder;
        size_t probes;
    };
    // Each prefix is tried with the full name, then with the last three letters cut off. TankLod
    // is therefore found at probe 4, the second prefix's short name, BoatLod at 6, the third
    // prefix's, and Plane at 9, the fifth prefix's full name. Twelve prefixes give 24 probes for
    // Nothing; AB and ABC have no letters left after the cut and get 12.
    for (const Case& c : {Case{"Truck", true, "Objects/Vehicles/Land/Truck/", 3},
                          Case{"TankLod", true, "Objects/Vehicles/Land/Tank/", 4},
                          Case{"BoatLod", true, "Objects/Vehicles/Air/Boat/", 6},
                          Case{"Plane", true, "Objects/Vehicles/Other/Plane/", 9}, Case{"Nothing", false, "", 24},
                          Case{"AB", false, "", 12}, Case{"ABC", false, "", 12}}) {
        SCOPED_TRACE(c.name);
        const IObjectTemplate* t = simpleTemplate(c.name);
        // The starting text shows whether the lookup wrote the path. It is checked only on
        // success, so nothing here promises its content after a failed lookup.
        std::string path = "unchanged";
        EXPECT_EQ(tool::findObjectFile(&path, t), c.found);
        const auto all = lines();
        EXPECT_EQ(only(all, "DEBUG: Testing path ").size(), c.probes);
        ASSERT_FALSE(all.empty());
        if (c.found) {
            EXPECT_EQ(path, c.folder);
            EXPECT_EQ(all.back(), "DEBUG: Found coresponding Object-file");
        } else {
            EXPECT_EQ(all.back(), "DEBUG: Didn't find path");
        }
        if (std::string(c.name) == "Truck") {
            // Three probes and the closing "Found" message make four.
            ASSERT_EQ(all.size(), 4u);
            EXPECT_EQ(all[0], "DEBUG: Testing path Objects/Vehicles/Assembly/Truck/");
            EXPECT_EQ(all[1], "DEBUG: Testing path Objects/Vehicles/Assembly/Tr/");
            EXPECT_EQ(all[2], "DEBUG: Testing path Objects/Vehicles/Land/Truck/");
        }
    }
}

TEST_F(Reload, ScriptRunnerRunsTheSixScriptsInOrderPastAMissingOne) {
    for (const char* script : {"Geometries", "Effects", "Physics", "Weapons", "Objects"})
        write(std::string("Objects/Vehicles/Air/Plane/") + script + ".con",
              std::string("ObjectTemplate.create SimpleObject ") + script + "\n");
    tool::runConFilesFromPath("Objects/Vehicles/Air/Plane/", "Plane");
    const auto running = only(lines(), "DEBUG: Running: ");
    // Six lines for five scripts: Network.con is announced although it was not written, and the
    // runner still goes on to the ones after it.
    ASSERT_EQ(running.size(), 6u);
    // The expected text keeps a newline because lines() removes only the one that opens the next
    // mark.
    EXPECT_EQ(running[0], "DEBUG: Running: run Objects/Vehicles/Air/Plane/Geometries.con\n");
    EXPECT_EQ(running[1], "DEBUG: Running: run Objects/Vehicles/Air/Plane/Network.con\n");
    EXPECT_EQ(running[5], "DEBUG: Running: run Objects/Vehicles/Air/Plane/Objects.con\n");
    for (const char* name : {"Geometries", "Effects", "Physics", "Weapons", "Objects"})
        EXPECT_NE(objectTemplateManager->getTemplate(name), nullptr) << name;
}

// ---- Quick reload --------------------------------------------------------------------------------

TEST_F(Reload, QuickReloadMakesTheObjectsAnewAtTheirPlaces) {
    for (const char* script : tool::CategoryScripts)
        write(std::string("Objects/Vehicles/Land/Truck/") + script, "rem " + std::string(script) + "\n");
    // Has to come after the loop, which would otherwise overwrite this script with its "rem" line.
    // The flag set here is what later proves that the new template was read from disk.
    write("Objects/Vehicles/Land/Truck/Physics.con",
          "ObjectTemplate.create SimpleObject Truck\nObjectTemplate.saveInSeparateFile 1\n");
    const IObjectTemplate* old = simpleTemplate("Truck");
    IObject* a = place(old, Pos3(10, 57, 20));
    IObject* b = place(old, Pos3(-5, 3, 8));
    // The second object is turned so that an unrotated replacement can be told from one that kept
    // its old rotation.
    runLine("Object.active id" + std::to_string(b->getId()));
    runLine("Object.rotation 30/0/0");
    IObject* other = place(simpleTemplate("crate"), Pos3(1, 1, 1));
    // The ids are read now because the reload deletes the first two objects, after which they must
    // not be dereferenced.
    const unsigned aId = a->getId(), bId = b->getId(), otherId = other->getId();
    out();

    runLine("Editor.quickReloadTemplate Truck");
    const auto all = lines();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0], "DEBUG: Quick reload: Truck");
    EXPECT_EQ(only(all, "DEBUG: Deleted object").size(), 2u);
    EXPECT_EQ(only(all, "DEBUG: Running: ").size(), 6u);
    EXPECT_TRUE(only(all, "WARNING: ").empty());

    EXPECT_FALSE(registered(a, aId));
    EXPECT_FALSE(registered(b, bId));
    EXPECT_TRUE(registered(other, otherId));
    const IObjectTemplate* fresh = objectTemplateManager->getTemplate("Truck");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getFlags() & OTFSaveInSeparateFile, OTFSaveInSeparateFile);  // read from disk
    EXPECT_EQ(objectTemplateManager->getActiveObjectTemplate(), fresh);
    // Replacements in the order the map listed the old objects, at their places, unrotated.
    const std::vector<IObject*> made = objectsOf(fresh);
    ASSERT_EQ(made.size(), 2u);
    expectPosition(made[0], 10, 57, 20);
    expectPosition(made[1], -5, 3, 8);
    // This replacement stands for the object turned by 30, so an identity rotation part shows that
    // only the position was carried over.
    const Mat4& m = made[1]->getAbsoluteTransformation();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m(r, c), r == c ? 1.0f : 0.0f, 1e-6f);
    EXPECT_EQ(made[0]->getUpdateFrequencyType(), 0);  // physics stays on with kept positions
}

TEST_F(Reload, QuickReloadFailures) {
    // No template.
    runLine("Editor.quickReloadActiveTemplate");
    EXPECT_EQ(lines(), (std::vector<std::string>{"DEBUG: Quick reload failed: no active objecttemplate",
                                                 "DEBUG: Failed reload"}));
    // No folder: only the lookup's lines, nothing changed.
    const IObjectTemplate* lost = simpleTemplate("Lost");
    IObject* object = place(lost, Pos3(0, 0, 0));
    runLine("ObjectTemplate.active Lost");
    out();
    runLine("Editor.quickReloadActiveTemplate");
    auto all = lines();
    EXPECT_EQ(all.front(), "DEBUG: Quick reload: Lost");
    EXPECT_EQ(all.back(), "DEBUG: Didn't find path");
    // One opening line, 24 probes (twelve prefixes, each with "Lost" and "L") and the closing
    // "Didn't find path" make 26.
    EXPECT_EQ(all.size(), 26u);
    EXPECT_TRUE(registered(object, object->getId()));
    // Scripts that do not make the template again: the objects and the template are gone, nothing is
    // made and no template is active.
    write("Objects/MOVE_FILES/Lost/Objects.con", "rem nothing\n");
    const unsigned id = object->getId();
    tool::quickReload(lost, false);  // no mobile physics: no ground probe
    all = lines();
    EXPECT_TRUE(only(all, "DEBUG: getTerrainCollision").empty());
    EXPECT_FALSE(registered(object, id));
    // Looked up by name, since the lost pointer refers to a template that has been removed.
    EXPECT_EQ(objectTemplateManager->getTemplate("Lost"), nullptr);
    EXPECT_EQ(objectTemplateManager->getActiveObjectTemplate(), nullptr);
}

TEST_F(Reload, PruningKeepsGuardedMembersAndStopsAtACycle) {
    write("Objects/Vehicles/Land/Truck/Objects.con", "ObjectTemplate.create Bundle Truck\n");
    // Creates a bundle and returns the interface that takes members. createTemplate gives a const
    // template, hence the cast, and the static_cast turns the generic pointer from queryInterface
    // into the interface asked for.
    auto bundle = [&](const std::string& name) {
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate("Bundle", name));
        return static_cast<IBundleTemplate*>(t->queryInterface(IID_IBundleTemplate));
    };
    IBundleTemplate* truck = bundle("Truck");
    IBundleTemplate* axle = bundle("Axle");
    IBundleTemplate* kept = bundle("Kept");
    bundle("Inner");
    simpleTemplate("Wheel");
    // Together with the two entries added further down, the tree is Truck with Axle, Kept and
    // Nosuch, Axle with Wheel and Truck, and Kept with Inner.
    truck->addTemplate("Axle");
    truck->addTemplate("Kept");
    axle->addTemplate("Wheel");
    kept->addTemplate("Inner");
    const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate("Kept"))->updateFlags(OTFSaveInSeparateFile, 0);
    // Objects of the members, made before the lists close the cycle.
    IObject* truckObject = place(objectTemplateManager->getTemplate("Truck"), Pos3(1, 0, 0));
    IObject* axleObject = place(objectTemplateManager->getTemplate("Axle"), Pos3(2, 0, 0));
    const unsigned axleId = axleObject->getId();
    axle->addTemplate("Truck");    // leads back to the template being reloaded
    truck->addTemplate("Nosuch");  // a member without a template is passed over
    (void)truckObject;
    out();

    runLine("Editor.quickReloadTemplate Truck");
    const auto all = lines();
    // Exactly one warning: the walk reports the way back to Truck at Axle and leaves that branch
    // instead of descending again.
    ASSERT_EQ(only(all, "WARNING: The members").size(), 1u);
    EXPECT_EQ(only(all, "WARNING: The members")[0],
              "WARNING: The members of template \"Axle\" lead back to \"Truck\", which is being pruned; that branch is "
              "left");
    EXPECT_NE(std::find(all.begin(), all.end(), "DEBUG: Wheel didn't pass"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "DEBUG: Removed template: Axle"), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), "DEBUG: Removed template: Inner"), all.end());
    EXPECT_EQ(objectTemplateManager->getTemplate("Axle"), nullptr);
    // Inner goes although its parent Kept stays: the separate-file flag guards the template that
    // carries it, not the members below.
    EXPECT_EQ(objectTemplateManager->getTemplate("Inner"), nullptr);
    EXPECT_NE(objectTemplateManager->getTemplate("Wheel"), nullptr);  // simple object: kept
    EXPECT_NE(objectTemplateManager->getTemplate("Kept"), nullptr);   // saved in a file of its own
    EXPECT_FALSE(registered(axleObject, axleId));
    // Every object left has a live template (the sanitizer sees any that was freed).
    objectManager->destroyObjects();
    for (const auto& [id, object] : objectManager->getAllRegisteredObjects())
        EXPECT_FALSE(object->getTemplate()->getName().empty());
}

TEST_F(Reload, PruningVariantsAndGuards) {
    auto* lod = objectTemplateManager->createTemplate("LodObject", "TankLod");
    // The level-of-detail template keeps its members in a BundleTemplate of its own, which is
    // asked for by class id rather than by interface.
    auto* lodMembers =
        static_cast<BundleTemplate*>(const_cast<IObjectTemplate*>(lod)->queryImplementation(CID_BundleTemplate));
    ASSERT_NE(lodMembers, nullptr);
    objectTemplateManager->createTemplate("Bundle", "Hull");
    lodMembers->addTemplate("Hull");
    tool::deleteAllTemplateChildren(lod);
    EXPECT_EQ(objectTemplateManager->getTemplate("Hull"), nullptr);
    // The order shows the walk: the parent is named, then the member, and the member is removed
    // only after it has been visited.
    EXPECT_EQ(lines(), (std::vector<std::string>{"DEBUG: TankLod", "DEBUG: Hull", "DEBUG: Removed template: Hull"}));

    // Neither a bundle nor a level-of-detail template: two lines, nothing removed.
    const IObjectTemplate* plain = simpleTemplate("Plain");
    tool::deleteAllTemplateChildren(plain);
    EXPECT_EQ(lines(), (std::vector<std::string>{"DEBUG: Plain", "DEBUG: Plain didn't pass"}));

    EXPECT_TRUE(tool::isTemplateDeletable(plain));
    EXPECT_FALSE(tool::isTemplateDeletable(lod));
    EXPECT_FALSE(tool::isTemplateDeletable2(plain));

    // The second variant: bundles only, the stricter guard, nothing but the removed lines.
    auto* outer = objectTemplateManager->createTemplate("Bundle", "Outer");
    EXPECT_TRUE(tool::isTemplateDeletable2(outer));
    auto* outerMembers = static_cast<IBundleTemplate*>(outer->queryInterface(IID_IBundleTemplate));
    objectTemplateManager->createTemplate("Bundle", "Part");
    outerMembers->addTemplate("Part");
    outerMembers->addTemplate("Plain");
    outerMembers->addTemplate("TankLod");
    tool::deleteTemplateChildren(outer, {});
    EXPECT_EQ(lines(), (std::vector<std::string>{"DEBUG: Removed template: Part", "DEBUG: Removed template: Plain"}));
    // TankLod stays, being the member that isTemplateDeletable refused above.
    EXPECT_NE(objectTemplateManager->getTemplate("TankLod"), nullptr);
    tool::deleteTemplateChildren(lod, {});  // not a bundle: nothing
    EXPECT_EQ(lines(), std::vector<std::string>{});

    // One member entry removed; the member template stays.
    tool::deleteChildTemplate(outer, 0);
    EXPECT_EQ(outerMembers->getTemplate(0), "Plain");
    // An index past the end changes nothing, so the count is still two.
    tool::deleteChildTemplate(outer, 7);
    EXPECT_EQ(outerMembers->getNoTemplates(), 2);

    EXPECT_FALSE(tool::isTemplateModified("Truck", {}));
    // Names are compared whole and with case, so neither spelling here counts as Truck.
    EXPECT_FALSE(tool::isTemplateModified("Truck", {"truck", "TRUCK"}));
    EXPECT_TRUE(tool::isTemplateModified("Truck", {"a", "Truck"}));
}

TEST_F(Reload, DisablePhysicsPassesOverPlayerControlChildrenUnlessAll) {
    struct ControlObject : TestObject {
        using TestObject::TestObject;
        IBase* queryInterface(uint32_t iid) const override {
            // A non-null answer to this id is what marks the child as a player control object;
            // other ids go to the base class.
            if (iid == IID_IPlayerControlObject) return const_cast<ControlObject*>(this)->asBase();
            return TestObject::queryInterface(iid);
        }
    };
    TestTemplate* t = testTemplate("parts");
    auto* root = static_cast<TestObject*>(t->createObject());
    auto* plainChild = static_cast<TestObject*>(t->createObject());
    auto* control = new ControlObject(t);
    root->addChild(plainChild);
    root->addChild(control);
    vosk::qv::disablePhysics(root, false);
    // A frequency type of 10 means physics was switched off, while the control child below still
    // has 0, the value it started with.
    EXPECT_EQ(root->getUpdateFrequencyType(), 10);
    EXPECT_EQ(plainChild->getUpdateFrequencyType(), 10);
    EXPECT_EQ(control->getUpdateFrequencyType(), 0);
    // With the second argument true the control child is included as well.
    vosk::qv::disablePhysics(root, true);
    EXPECT_EQ(control->getUpdateFrequencyType(), 10);
}

// ---- Folder archives -----------------------------------------------------------------------------

TEST_F(Reload, RestoreWritesTheArchivesFilesAndRefusesNamesLeadingOut) {
    pack("Archives/Folder.zpk", {{"Objects/Tank/Objects.con", "ObjectTemplate.create Bundle Tank\n"},
                                 {"Objects/Tank/Physics.con", "rem physics\n"},
                                 {"Objects/Tank/", ""},
                                 {"readme.txt", ""}});
    // Four entries but three files: the name ending in a slash is a folder and is not counted,
    // while the empty readme.txt is.
    EXPECT_EQ(objectTemplateAdm.restoreFolderFromArchive("Archives/Folder.zpk"), 3);
    std::ifstream in("Objects/Tank/Objects.con");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ObjectTemplate.create Bundle Tank\n");
    EXPECT_TRUE(fs::is_regular_file("Objects/Tank/Physics.con"));
    EXPECT_TRUE(fs::is_regular_file("readme.txt"));
    EXPECT_TRUE(only(lines(), "WARNING: ").empty());

    const std::string outside = folder.dir().parent_path().string();
    // This lands beside the working folder, not in it, so a restored absolute name would leave a
    // file that the test can look for.
    const std::string absolute = folder.dir().string() + "-abs.con";
    pack("Archives/Bad.zpk", {{"../escape.con", "x"},
                              {absolute, "x"},
                              {"a/../../x.con", "x"},
                              {"..\\x.con", "x"},
                              {"good/one.con", "1"},
                              {"C:evil.con", "x"},
                              {"bell\a.con", "x"}});
    // Six of the seven names are refused: a leading "..", an absolute path, a ".." further in, a
    // backslash, a drive prefix and a control character. The one good entry sits among them, so a
    // refusal does not end the restore.
    EXPECT_EQ(objectTemplateAdm.restoreFolderFromArchive("Archives/Bad.zpk"), 1);
    EXPECT_EQ(only(lines(), "WARNING: restoreFolderFromArchive: entry ").size(), 6u);
    EXPECT_FALSE(fs::exists(outside + "/escape.con"));
    // Both "a/../../x.con" and, if the backslash were taken as a separator, "..\x.con" would lead
    // here.
    EXPECT_FALSE(fs::exists(outside + "/x.con"));
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_TRUE(fs::is_regular_file("good/one.con"));

    // A name no archive handler knows, and one that does not exist.
    fs::copy_file("Archives/Folder.zpk", "Archives/Folder.pak");
    EXPECT_EQ(objectTemplateAdm.restoreFolderFromArchive("Archives/Folder.pak"), 0);
    EXPECT_EQ(objectTemplateAdm.restoreFolderFromArchive("Archives/None.zpk"), 0);

    // A target that cannot be created is not counted (the folder stands where the file would).
    fs::remove("readme.txt");
    fs::create_directory("readme.txt");
    // One less than the first time; the two files under Objects/Tank already exist and are written
    // over, which still counts.
    EXPECT_EQ(objectTemplateAdm.restoreFolderFromArchive("Archives/Folder.zpk"), 2);
}

#ifdef KORRIN_TEST_MALLOC_HOOKS
// Atomic because allocations in any thread call the hook.
std::atomic<size_t> gLargestAllocation{0};
void noteAllocation(const volatile void*, size_t size) {
    size_t seen = gLargestAllocation.load(std::memory_order_relaxed);
    // Raises the maximum without a lock. A failed exchange reloads seen: with seen 100 and size
    // 300, if another thread stores 400 first, seen becomes 400 and the loop ends. The hook must
    // not allocate, as that would call it again.
    while (size > seen && !gLargestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}
// The installer takes hooks in pairs; frees do not matter to the maximum.
void noteFree(const volatile void*) {}
#endif

// The largest single allocation made while `run` runs (0 where the build has no allocator hooks).
template <typename Run>
size_t largestAllocationDuring(Run run) {
#ifdef KORRIN_TEST_MALLOC_HOOKS
    // Being static, this installs the hooks once for each type of Run, not on each call. A result
    // of 0 means that they were not accepted.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&noteAllocation, &noteFree) != 0;
    EXPECT_TRUE(installed);
    // Reset after the installation and its check, so that only allocations from run onwards are
    // counted.
    gLargestAllocation = 0;
#endif
    run();
#ifdef KORRIN_TEST_MALLOC_HOOKS
    return gLargestAllocation.load();
#else
    // An upper bound checked against this result holds without anything having been measured; the
    // other expectations of the test still apply.
    return 0;
#endif
}

// An LZO entry stored as "Objects//Big.con" is looked up as "Objects/Big.con", which the archive
// lacks: its listed size of almost 4 GB is bounded by nothing and must not be allocated.
TEST_F(Reload, RestoreTakesNoMemoryForAnEntryItsNameCannotReach) {
    const std::string name = "Objects//Big.con";
    pack("Archives/Odd.zpk", {{name, "abcd"}});
    std::string bytes;
    {
        std::ifstream in("Archives/Odd.zpk", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 8u);
    bytes[4] = 1;  // LZO: the listed size is then the unpacked one, "abcd" the block table
    // The search runs from the end because the name must be the one in the listing, which the size
    // fields follow.
    const size_t at = bytes.rfind(name);
    ASSERT_NE(at, std::string::npos);
    const size_t sizeField = at + name.size() + 4;  // after the stored size
    // Checked before the replace, so that a changed layout ends the test instead of extending the
    // archive.
    ASSERT_LE(sizeField + 4, bytes.size());
    // Read with the lowest byte first this is 0xFCFFFF00, or 4244635392 bytes.
    const char huge[4] = {0x00, static_cast<char>(0xFF), static_cast<char>(0xFF), static_cast<char>(0xFC)};
    // The length is given because the first byte is zero, which would end a plain C string at
    // once.
    bytes.replace(sizeField, 4, huge, 4);
    write("Archives/Odd.zpk", bytes);

    // Starts at a value the restore is not expected to return, so a 0 afterwards really came from
    // the call.
    int restored = -1;
    const size_t largest =
        largestAllocationDuring([&] { restored = objectTemplateAdm.restoreFolderFromArchive("Archives/Odd.zpk"); });
    EXPECT_EQ(restored, 0);
    // The limit is 1 MiB, ample for reading this tiny archive and far below the listed size.
    EXPECT_LT(largest, size_t(1) << 20);
    // Not even the entry's folder is created.
    EXPECT_FALSE(fs::exists("Objects"));
}

TEST_F(Reload, SavingAFolderToAnArchiveIsUnfinished) {
    // Capturing has to start before the command runs; GetCapturedStderr both ends it and returns
    // the text, so it is called once.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runLine("Editor.saveFolderToArchive Objects 1 0"), "0");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "STUB: ObjectTemplateAdm::addArchiveFiles {Engine/ToolObject/ObjectTemplateAdm:2233}.\n");
    EXPECT_TRUE(fs::is_empty(folder.dir()));
}

}  // namespace
