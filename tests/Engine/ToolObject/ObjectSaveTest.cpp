// Templates and placed objects written back as scripts, in a fresh working folder: the hierarchy
// walks of the three writers, the template files, the flat script of the templates in use with its
// copier, the object placement script with its duplicate removal and selection, the listings and the
// remote user's path checks.
#include <functional>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AI/Module/AITemplateManagers.h"
#include "AdmWorld.h"
#include "support/ConsoleLine.h"
#include "Engine/Io/File.h"
#include "Engine/Io/MemStream.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/Io/SmallDisk.h"
#include "Engine/ToolObject/ScriptCopy.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/IBundleTemplate.h"
#include "Engine/WorldObjTemplFx/EmitterTemplate.h"
#include "Engine/WorldObjTemplLod/ILodSelectorTemplate.h"
#include "Engine/WorldObjTemplLod/LodObject.h"
#include "Engine/WorldObject/Rotation.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "RERiruVodOrez/ServerProcess.h"
#include "support/TestGame.h"
#include "support/TestPaths.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "engine/console/Console.h"

using namespace adm_test;
using korrin_test::runLine;
namespace fs = std::filesystem;

namespace {

// ---- Template kinds of the other modules, as far as the writers look at them ---------------------

template <uint32_t ClassId>
class KindTemplate : public SimpleObjectTemplate {
public:
    // Inside the class template KindTemplate names the current instantiation, so each class id
    // gets a factory of its own that builds an object answering to that id.
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<KindTemplate>(iid, outer); }
    // The id comes from the template argument alone. That is enough for a writer that sorts by
    // class id, so a projectile, an engine and a spring need no behaviour beyond a simple
    // object's.
    uint32_t getClassID() const override { return ClassId; }
};

// A vehicle: a player-control object of a template that says so.
class VehicleObject : public TestObject {
public:
    using TestObject::TestObject;
    // The query is const but hands out a mutable interface, hence the const_cast. Other ids go to
    // TestObject, so the object differs from a plain one in this single answer.
    IBase* queryInterface(uint32_t iid) const override {
        if (iid == IID_IPlayerControlObject) return const_cast<VehicleObject*>(this)->asBase();
        return TestObject::queryInterface(iid);
    }
};

// Its class id, 50370, has to agree in three places: here, in the class list of KindsModule and in
// the name table of SaveWorld::SetUp, which ties it to the kind name PlayerControlObject.
class VehicleTestTemplate : public SimpleObjectTemplate {
public:
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<VehicleTestTemplate>(iid, outer); }
    uint32_t getClassID() const override { return 50370; }
    IBase* queryInterface(uint32_t iid) const override {
        // The player-control id is swapped for the object template id before the base class is
        // asked. A caller testing for a vehicle template thus gets a non-null pointer, but it is
        // the plain template interface and carries no members beyond that.
        return SimpleObjectTemplate::queryInterface(iid == IID_IPlayerControlObjectTemplate ? IID_IObjectTemplate
                                                                                            : iid);
    }
    // Objects made from this template have to answer the player-control query themselves, which is
    // why a VehicleObject is made instead of a plain TestObject.
    IObject* createObject() const override { return new VehicleObject(this); }
};

constexpr uint32_t CID_TestSpring = CID_SpringTemplate;

class KindsModule : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({CID_FireArmsTemplate, "test.FireArms", &FireArmsTemplate::create});
        classes.push_back({CID_ProjectileTemplate, "test.Projectile", &KindTemplate<CID_ProjectileTemplate>::create});
        classes.push_back({CID_EngineTemplate, "test.Engine", &KindTemplate<CID_EngineTemplate>::create});
        classes.push_back({CID_TestSpring, "test.Spring", &KindTemplate<CID_TestSpring>::create});
        classes.push_back({CID_EmitterTemplate, "test.Emitter", &EmitterTemplate::create});
        classes.push_back({CID_LodObjectTemplate, "test.LodObject", &LodObjectTemplate::create});
        classes.push_back({50370, "test.Vehicle", &VehicleTestTemplate::create});
    }
};

// A selector template that writes one line of its own.
class TestSelector final : public ILodSelectorTemplate, public io::IConsoleSaveable, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<TestSelector*>(this);
        // Both interfaces lead to IBase, so the cast has to say which of them to go through. A
        // caller that asked for IConsoleSaveable casts the result back to that type, and a pointer
        // taken through the other interface would be wrong for it.
        if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
        return iid == IID_IBase ? static_cast<ILodSelectorTemplate*>(self) : nullptr;
    }
    uint32_t getClassID() const override { return 1; }
    void setName(const std::string& n) override { name = n; }
    std::string getName() const override { return name; }
    ILodSelector* createLodSelector() override { return nullptr; }
    void setPath(const std::string&) override {}
    std::string getPath() const override { return std::string(); }
    // Writes exactly one line, ended by a line feed and without the terminating zero, since the
    // length comes from the string. For the name "near" it is "LodSelectorTemplate.create
    // DistCompareSelector near", which the folder test expects behind the level-of-detail
    // template's child.
    bool makeScript(io::IStream* stream) override {
        const std::string line = "LodSelectorTemplate.create DistCompareSelector " + name + "\n";
        stream->write(line.data(), uint32_t(line.size()));
        return true;
    }
    std::string name;
};

class TestSelectors final : public ILodSelectorTemplateManager, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    void addTemplate(ILodSelectorTemplate*, const std::string&) override {}
    ILodSelectorTemplate* createTemplate(uint32_t, const std::string&) override { return nullptr; }
    // Finds the one selector by the name a test has given it and answers null for other names. The
    // pointer refers to a member of this manager, so it stays valid for as long as the fixture
    // lives.
    ILodSelectorTemplate* getTemplate(const std::string& name) override { return name == sel.name ? &sel : nullptr; }
    void setActive(ILodSelectorTemplate*) override {}
    ILodSelectorTemplate* getActive() override { return nullptr; }
    void deleteAll() override {}
    TestSelector sel;
};

// The game as the save code sees it: a source of the level path. Counting is switched off by
// constant answers, because the object is a fixture member and must not delete itself when a
// caller releases it.
class LevelGame final : public korrin_test::TestGame {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    IBase* queryInterface(uint32_t) const override { return nullptr; }
    std::string getGameLevelPath() const override { return levelPath; }
    // Prefix of the object scripts: saving to "Objects.con" ends up in "lvl/Objects.con". It
    // includes the slash because the save code joins the two as text.
    std::string levelPath = "lvl/";
};

// Opened in binary mode so that carriage returns survive, which the flat script tests compare. A
// file that cannot be opened reads as empty text, so tests that care about existence ask
// fs::exists.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders first; a bare name such as "plain.con" has none, hence the test. The
// stream is a temporary that closes at the end of its statement, so the text is on disk when the
// function returns.
void writeText(const fs::path& path, const std::string& text) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class SaveWorld : public AdmWorld {
protected:
    // The base class goes first because the managers used below come from it. The folder is
    // entered before any save can run, since the tests read and write relative paths.
    void SetUp() override {
        AdmWorld::SetUp();
        ASSERT_TRUE(folder.enter("/tmp/korrin-save-XXXXXX"));
        // The module is a member of the fixture and not a heap object, so the fixture takes a
        // reference of its own before handing it to the class manager.
        kinds.addRef();
        classManager->registerServer(&kinds);
        const std::pair<uint32_t, const char*> names[] = {
            {CID_FireArmsTemplate, "FireArms"}, {CID_ProjectileTemplate, "Projectile"},
            {CID_EngineTemplate, "Engine"},     {CID_TestSpring, "Spring"},
            {CID_EmitterTemplate, "Emitter"},   {CID_LodObjectTemplate, "LodObject"},
            {50370, "PlayerControlObject"}};
        // A kind name leads to a class id here, and the class list registered above leads from
        // that id to a factory. The make helper depends on both steps.
        for (const auto& [id, name] : names) objectTemplateManager->registerTemplateClass(id, name);
        // The two globals are swapped for fixture members, and the old pointers are kept so that
        // TearDown can put them back.
        savedGame = vosk::qv::game;
        vosk::qv::game = &game;
        savedSelectors = lodSelectorTemplateManager;
        lodSelectorTemplateManager = &selectors;
        // Reading the console output also empties it. Whatever the setup printed is dropped here,
        // so a test can compare out() with its own messages exactly.
        out();
    }
    // The globals are restored before the base class tears down, so its cleanup works with the
    // managers it started with and not with members of this fixture.
    void TearDown() override {
        lodSelectorTemplateManager = savedSelectors;
        vosk::qv::game = savedGame;
        folder.leave();
        AdmWorld::TearDown();
    }

    // Failure is reported with kind and name, but the null is still returned, so the caller goes
    // on. The manager returns a const template; the cast is needed because tests set flags and
    // children afterwards. Creation order matters to callers: the listing and the master file
    // follow it.
    IObjectTemplate* make(const char* kind, const std::string& name, uint32_t flags = 0) {
        auto* t = const_cast<IObjectTemplate*>(objectTemplateManager->createTemplate(kind, name));
        EXPECT_NE(t, nullptr) << kind << " " << name;
        if (t != nullptr && flags != 0) t->updateFlags(flags, 0);
        return t;
    }
    // Children are stored by name, not by pointer. A name may therefore have no template at all,
    // like "ghost" in the first walk test, and the order of the names is the order in which the
    // writers visit them.
    static void addChildren(IObjectTemplate* t, std::initializer_list<const char*> names) {
        auto* bundle = static_cast<IBundleTemplate*>(t->queryInterface(IID_IBundleTemplate));
        ASSERT_NE(bundle, nullptr);
        for (const char* n : names) bundle->addTemplate(n);
    }
    // The template's header and own lines as the single-stream writer puts them.
    static std::string block(const IObjectTemplate* t) {
        // Two header styles exist. This one, two blank lines and a single rem line, belongs to the
        // walk, the separate files and the template folder; the master file and the vehicle writer
        // use three rem lines instead, and their tests build those locally.
        return "\n\nrem *** " + t->getName() + " ***\n" + objectTemplateAdm.printTemplateCreationScript(t);
    }
    std::string hierarchyText(const IObjectTemplate* t, tool::WrittenNames& written) {
        auto* stream =
            static_cast<io::IMemStream*>(classManager->createInstance(io::CID_MemStream, io::IID_IMemStream, nullptr));
        // The top name goes in before the walk. The walk writes the template it is given without
        // asking the set and checks the children against it, so a child list leading back to the
        // top does not write it a second time.
        written.add(t->getName(), 0);
        objectTemplateAdm.saveTemplateHierarchy(stream, t, written);
        // The text is copied out before the release, which may destroy the stream. The set of
        // written names stays with the caller, who can inspect what the walk recorded.
        const std::string text = tool::getAsString(stream);
        stream->release();
        return text;
    }
    // Creates the object through the object manager's own route and then moves it to the collision
    // grid with collide. Without a name the object stays unnamed, which shows in the script as an
    // empty header and no Object.name line.
    IObject* place(const IObjectTemplate* t, const Pos3& p, const std::string& name = std::string()) {
        IObject* o = objectTemplateAdm.createObject(t, p);
        EXPECT_NE(o, nullptr);
        if (o != nullptr) {
            collide(o);
            if (!name.empty()) o->setName(name);
        }
        return o;
    }

    korrin::test::WorkingFolder folder;
    KindsModule kinds;
    LevelGame game;
    // Borrowed pointers, never released here: they belong to whoever set the globals before this
    // fixture.
    vosk::qv::IGame* savedGame = nullptr;
    TestSelectors selectors;
    ILodSelectorTemplateManager* savedSelectors = nullptr;
};

// ---- The hierarchy writers ------------------------------------------------------------------------

TEST_F(SaveWorld, SingleStreamWalkWritesEachTemplateOnceDepthFirst) {
    IObjectTemplate* car = make("Bundle", "car");
    IObjectTemplate* wheel = make("SimpleObject", "wheel");
    make("SimpleObject", "door", OTFSaveInSeparateFile);
    // Not saveable means that the template's own lines are left out, not that the walk stops: its
    // children are still visited, which is how "bolt" gets into the text.
    IObjectTemplate* hidden = make("Bundle", "hidden", OTFIsNotSaveable);
    IObjectTemplate* bolt = make("SimpleObject", "bolt");
    IObjectTemplate* after = make("SimpleObject", "after");
    // A repeated child, a separately saved child, a name without a template, a cycle back to
    // the top and an empty name that ends the list.
    addChildren(car, {"wheel", "wheel", "door", "ghost", "hidden", "car"});
    static_cast<IBundleTemplate*>(car->queryInterface(IID_IBundleTemplate))->addTemplate("");
    addChildren(car, {"after"});
    // The second entry closes a longer cycle, from car through hidden back to car. The set of
    // names has to catch it as well as the direct one.
    addChildren(hidden, {"bolt", "car"});

    tool::WrittenNames written(StringHashFunc(), tool::WrittenNameBuckets);
    // The walk goes: car itself, wheel, wheel again (known), door (separate file), ghost (no
    // template), hidden (no lines, but its child bolt), car (known), then the empty name, so
    // "after" is never reached. Three blocks remain.
    EXPECT_EQ(hierarchyText(car, written), block(car) + block(wheel) + block(bolt));
    EXPECT_TRUE(written.exists("hidden"));
    EXPECT_TRUE(written.exists("bolt"));
    // A child that is passed over for its separate file or for lack of a template is not recorded.
    // Only names the walk has really entered, including the unsaveable one, are in the set.
    EXPECT_FALSE(written.exists("door"));
    EXPECT_FALSE(written.exists("ghost"));
    EXPECT_FALSE(written.exists(after->getName()));
}

TEST_F(SaveWorld, EmitterAndLevelOfDetailChildren) {
    auto* emitter = make("Emitter", "sparks");
    IObjectTemplate* spark = make("SimpleObject", "spark");
    // An emitter refers to its particle template through this setter and has no child list for it,
    // so the walk needs a branch of its own to follow the reference.
    static_cast<EmitterTemplate*>(emitter->queryImplementation(CID_EmitterTemplate))->setTemplate("spark");
    tool::WrittenNames written(StringHashFunc(), tool::WrittenNameBuckets);
    EXPECT_EQ(hierarchyText(emitter, written), block(emitter) + block(spark));

    auto* silent = make("Emitter", "silent");
    // Each walk gets a fresh set. With a shared one, a template named in an earlier walk would
    // count as written and be missing from the later text.
    tool::WrittenNames none(StringHashFunc(), tool::WrittenNameBuckets);
    EXPECT_EQ(hierarchyText(silent, none), block(silent));

    IObjectTemplate* lod = make("LodObject", "tree");
    std::vector<IObjectTemplate*> levels;
    // The levels are made and added from 3 down to 0, against alphabetical order, so the expected
    // text shows that the walk keeps the order of the members and does not sort them.
    for (const char* n : {"tree3", "tree2", "tree1", "tree0"}) levels.push_back(make("SimpleObject", n));
    auto* members = static_cast<LodObjectTemplate*>(lod->queryImplementation(CID_LodObjectTemplate));
    for (const char* n : {"tree3", "tree2", "tree1", "tree0"}) members->addTemplate(n);
    tool::WrittenNames lodWritten(StringHashFunc(), tool::WrittenNameBuckets);
    EXPECT_EQ(hierarchyText(lod, lodWritten),
              block(lod) + block(levels[0]) + block(levels[1]) + block(levels[2]) + block(levels[3]));
}

TEST_F(SaveWorld, SingleTemplateFolderSortsByCategory) {
    // The separate-file flag is what lets saveTemplateToFile accept this template; "seat", which
    // lacks it, is refused below.
    IObjectTemplate* jeep = make("Bundle", "jeep", OTFSaveInSeparateFile);
    auto* gun = make("FireArms", "gun");
    IObjectTemplate* shell = make("Projectile", "shell");
    IObjectTemplate* motor = make("Engine", "motor");
    IObjectTemplate* seat = make("Bundle", "seat");
    IObjectTemplate* tree = make("LodObject", "bush");
    IObjectTemplate* leaf = make("SimpleObject", "leaf");
    // The shell is reachable only through the gun's projectile reference. It has to follow the gun
    // into the weapons file although no child list mentions it.
    static_cast<FireArmsTemplate*>(gun->queryImplementation(CID_FireArmsTemplate))->setProjectileTemplate("shell");
    addChildren(jeep, {"gun", "motor", "seat", "bush"});
    auto* bush = static_cast<LodObjectTemplate*>(tree->queryImplementation(CID_LodObjectTemplate));
    bush->addTemplate("leaf");
    // The selector is stored by name and looked up in the replaced selector manager, so the name
    // has to match the one given to selectors.sel on the next line.
    bush->setLodSelector("near");
    selectors.sel.name = "near";

    // The folder is taken from the template's name; the second argument has no influence on where
    // the files go.
    EXPECT_TRUE(objectTemplateAdm.saveTemplateToFile("jeep", "ignored"));
    // One walk feeds three files. Bundles, the level-of-detail template and its simple child go
    // here in visiting order, with gun and motor taken out between jeep and seat. The selector's
    // line follows the child of the template that uses it.
    EXPECT_EQ(readText("SavedObjects/jeep/Objects.con"), block(jeep) + block(seat) + block(tree) + block(leaf) +
                                                             "LodSelectorTemplate.create DistCompareSelector near\n");
    EXPECT_EQ(readText("SavedObjects/jeep/Physics.con"), block(motor));
    EXPECT_EQ(readText("SavedObjects/jeep/Weapons.con"), block(gun) + block(shell));

    // Only templates saved in a file of their own; an unknown name is reported.
    EXPECT_FALSE(objectTemplateAdm.saveTemplateToFile("seat", ""));
    // The refusal comes before any folder is made. It is also silent: the output checked below
    // holds the warning about the unknown name and nothing about "seat".
    EXPECT_FALSE(fs::exists("SavedObjects/seat"));
    EXPECT_FALSE(objectTemplateAdm.saveTemplateToFile("nosuch", ""));
    EXPECT_EQ(out(), "\nSTREAM_WARNING: Template not found: nosuch");
}

TEST_F(SaveWorld, VehicleAssemblyFiles) {
    IObjectTemplate* jeep = make("Bundle", "jeep", OTFSaveInSeparateFile);
    IObjectTemplate* body = make("SimpleObject", "body");
    make("Spring", "spring");
    IObjectTemplate* wheelSpring = make("Bundle", "axle");
    make("SimpleObject", "hub");
    addChildren(jeep, {"spring", "body", "axle"});
    addChildren(wheelSpring, {"spring", "hub"});
    // The vehicle writer frames each name with three rem lines and no blank lines, unlike the
    // block helper. The creation script below the header is the same.
    auto vehicleBlock = [](const IObjectTemplate* t) {
        return "rem\nrem *** " + t->getName() + " ***\nrem\n" + objectTemplateAdm.printTemplateCreationScript(t);
    };
    // Both save functions take no argument and work on the active template, so it has to be set
    // before the first call. It stays set for the second.
    objectTemplateManager->setActiveObjectTemplate(jeep);
    tool::saveActiveTemplateToFile();
    // The spring is marked written without its lines, so the axle does not write it either.
    const std::string expected = vehicleBlock(jeep) + vehicleBlock(body) + vehicleBlock(wheelSpring) +
                                 vehicleBlock(objectTemplateManager->getTemplate("hub"));
    EXPECT_EQ(readText("Objects/Vehicles/Assembly/jeep/Objects.con"), expected);
    EXPECT_EQ(out(), "\nSTREAM_DEBUG: Saving template to file");
    tool::saveActiveTemplateToTemporaryFile();
    // The second save gives the same text in full, so the record of written names is kept per save
    // and not carried over from the first.
    EXPECT_EQ(readText("Objects/Assembly/jeep/Temporary.txt"), expected);

    // Refusals answer false, for a null template too, and leave no folder behind.
    EXPECT_FALSE(objectTemplateAdm.saveVehicleTemplate(body, "object/"));
    EXPECT_FALSE(objectTemplateAdm.saveVehicleTemplate(nullptr, "object/"));
    EXPECT_FALSE(fs::exists("Objects/Vehicles/Assembly/body"));
}

// ---- Template files -------------------------------------------------------------------------------

TEST_F(SaveWorld, MasterFileAndSeparateFiles) {
    IObjectTemplate* box = make("SimpleObject", "box");
    IObjectTemplate* tank = make("Bundle", "tank", OTFSaveInSeparateFile);
    // This template is a child of both bundles and shows how the files share one record of written
    // names.
    IObjectTemplate* track = make("SimpleObject", "track");
    IObjectTemplate* truck = make("Bundle", "truck", OTFSaveInSeparateFile);
    make("SimpleObject", "marker", OTFIsNotSaveable);
    IObjectTemplate* crate = make("SimpleObject", "crate");
    addChildren(tank, {"track"});
    addChildren(truck, {"track", "crate"});

    // Templates with a file of their own are saved before the master file is filled, so the master
    // holds only what no separate file has taken: track and crate are gone by then, and box is
    // left.
    ASSERT_TRUE(objectTemplateAdm.saveAllTemplates("object/ObjectTemplates.con"));
    EXPECT_EQ(readText("object/tank.con"), block(tank) + block(track));
    // The block of track is absent although truck lists it, because tank.con came first and
    // already contains it. The master file runs tank.con before truck.con, so track exists by the
    // time truck is created.
    EXPECT_EQ(readText("object/truck.con"), block(truck) + block(crate));
    auto master = [](const IObjectTemplate* t) {
        return "rem\nrem *** " + t->getName() + " ***\nrem\n" + objectTemplateAdm.printTemplateCreationScript(t);
    };
    // The run lines stand before the master file's own templates. "marker" appears in none of the
    // files because it is flagged as not saveable.
    EXPECT_EQ(
        readText("object/ObjectTemplates.con"),
        "rem\nrem *** Templates in separate files ***\nrem\nrun object/tank.con\nrun object/truck.con\n" + master(box));
    EXPECT_EQ(out(), "");

    // The single-template command was never finished: it says so on standard error, answers 0
    // and leaves the files alone.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runLine("ObjectTemplate.save truck"), "0");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "STUB: saveTemplate {Engine/ToolObject/ObjectTemplateAdm:485}.\n");
    EXPECT_EQ(readText("object/truck.con"), block(truck) + block(crate));
}

TEST_F(SaveWorld, UnwritableFiles) {
    make("SimpleObject", "box");
    make("SimpleObject", "tank", OTFSaveInSeparateFile);
    writeText("object/tank.con/blocker", "");  // a folder where the separate file should go
    // One separate file that cannot be written does not fail the whole save: the rest is still
    // written and the answer is true. Compare the failing master file further down.
    ASSERT_TRUE(objectTemplateAdm.saveAllTemplates("object/ObjectTemplates.con"));
    // The file layer says why, then the save names the file it skips.
    EXPECT_EQ(out(),
              "\nSTREAM_WARNING: Could not save \"object/tank.con\": it is not a plain file; the previous file is "
              "kept\nSTREAM_WARNING: Failed to create objecttemplate file \"object/tank.con\"");
    // The failed template is in neither file.
    EXPECT_EQ(readText("object/ObjectTemplates.con").find("tank"), std::string::npos);
    // Turns "blocked" into a folder, so that the master file itself cannot be written.
    writeText("blocked/x", "");
    EXPECT_FALSE(objectTemplateAdm.saveAllTemplates("blocked"));
    // The object file is not written when the template file cannot be.
    EXPECT_FALSE(objectTemplateAdm.saveAllTemplatesAndObjects("Objects.con", "blocked"));
    EXPECT_FALSE(fs::exists("lvl/Objects.con"));
}

TEST_F(SaveWorld, AFullDiskFailsTheSaveAndKeepsThePreviousFile) {
    // Each save's folder on a small disk that is full: the save fails with one warning naming the
    // file and the reason, and the file before it stays as it was, with no temporary file beside it.
    const IObjectTemplate* box = make("SimpleObject", "box");
    // The object save needs an object to write; with nothing to put in the file, a full disk might
    // never be noticed.
    place(box, Pos3(1, 2, 3), "placed");
    // Each case names the save, the folder that becomes the small disk and the file as the warning
    // spells it. The lambdas capture nothing because the object template manager they call is
    // global.
    const struct {
        std::function<bool()> save;
        const char* folder;
        const char* path;
    } cases[] = {
        {[] { return objectTemplateAdm.saveAllTemplates("object/ObjectTemplates.con"); }, "object",
         "object/ObjectTemplates.con"},
        {[] { return objectTemplateAdm.saveAllObjects("Objects.con", false, false, false); }, "lvl", "lvl/Objects.con"},
    };
    for (const auto& c : cases) {
        writeText(c.path, "old\n");
        korrin_test::SmallDisk disk(fs::absolute(c.folder), "size=64k");
        // Where the disk cannot be mounted the test is skipped as a whole, since the skip returns
        // from the test body and not just from this round of the loop.
        if (!disk.mounted()) GTEST_SKIP() << disk.reason();
        disk.fill();
        // The save has to notice that the text did not fit before it replaces anything, which is
        // why the old file can still be read below.
        EXPECT_FALSE(c.save()) << c.path;
        EXPECT_EQ(out(), std::string("\nSTREAM_WARNING: Could not save \"") + c.path +
                             "\": cannot write the text (No space left on device); the previous file is kept");
        EXPECT_EQ(readText(c.path), "old\n");
        size_t entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(c.folder)) ++entries;
        EXPECT_EQ(entries, 2u) << c.path;  // the file and the filler
        // The filler goes while the disk is still there; the disk itself is undone by its
        // destructor at the end of this round.
        fs::remove(fs::path(c.folder) / ".filler");
    }
}

// ---- The flat script of the templates in use -------------------------------------------------------

// The AI templates' face as the save sees it.
struct AiFiles final : vosk::qv::ai::TemplateLookup<vosk::qv::ai::AIObjectMaker> {
    vosk::qv::ai::AIObjectMaker* getTemplate(const std::string&) override { return nullptr; }
    // Adds to the list it is given without clearing it. The save copies the file named here after
    // those of the object templates.
    void getAllUsedTemplateFiles(std::list<std::string>& files) const override { files.push_back("ai/Soldier.con"); }
};

TEST_F(SaveWorld, UsedTemplatesCopiesEachContentFileOnce) {
    // Three used templates from one content file, one from a level file (not copied), one unused.
    writeText("Objects/Crates/Crates.con",
              "rem the crates\nObjectTemplate.create SimpleObject a\nObjectTemplate.create SimpleObject b\n\n\n"
              "ObjectTemplate.create SimpleObject c\nREM done\n");
    // Its template "part" is created but never marked as used, so the expected script contains
    // nothing from this file.
    writeText("Objects/Crates/Parts.con", "ObjectTemplate.create SimpleObject part\n");
    writeText("lvl/Level.con", "ObjectTemplate.create SimpleObject d\n");
    writeText("ai/Soldier.con", "aiTemplate.create Soldier\n");
    for (const char* script : {"Objects/Crates/Crates.con", "lvl/Level.con", "Objects/Crates/Parts.con"}) {
        std::string result;
        // The scripts are run and not just written, because a template learns its source file when
        // the console creates it from one. The save groups the used templates by that file.
        io::mainConsole->executeLine(std::string("run ") + script + "\n", result, false, false, false, true, false);
    }
    for (const char* n : {"a", "b", "c", "d"}) {
        ASSERT_NE(objectTemplateManager->getTemplate(n), nullptr) << n;
        // Marks four of the five templates as used. The flag is set by hand because no object is
        // placed here.
        const_cast<IObjectTemplate*>(objectTemplateManager->getTemplate(n))->updateFlags(OTFTemplateHasBeenUsed, 0);
    }
    // Nothing passes this object on: its existence during the save is enough for ai/Soldier.con to
    // be copied. It therefore has to stay in scope until the save is over.
    AiFiles ai;
    out();
    const bool saved = objectTemplateAdm.saveAllUsedTemplates("flat.con");
    ASSERT_TRUE(saved);
    // Template a brings in Crates.con; b and c come from the same file and add nothing. Comments
    // and blank lines are dropped, every line ends in carriage return and line feed, each file is
    // preceded by its folder, and the last line resets the working path.
    EXPECT_EQ(readText("flat.con"),
              "console.workingPath Objects/Crates/\r\n"
              "ObjectTemplate.create SimpleObject a\r\n"
              "ObjectTemplate.create SimpleObject b\r\n"
              "ObjectTemplate.create SimpleObject c\r\n"
              "console.workingPath ai/\r\n"
              "aiTemplate.create Soldier\r\n"
              "console.workingPath \"\"\r\n");
    const std::string warnings = out();
    // Searching backwards from position 0 makes this a test of the beginning. The count of 4
    // includes d, although its level file is not copied afterwards.
    EXPECT_EQ(warnings.rfind("\nSTREAM_WARNING: saveAllUsedTemplates found:4", 0), 0u) << warnings;
    EXPECT_NE(warnings.find("\nSTREAM_WARNING: a: Objects/Crates/Crates.con\n"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("\nSTREAM_WARNING: d: lvl/Level.con\n"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("\nSTREAM_WARNING: addFile:Objects/Crates/Crates.con"), std::string::npos) << warnings;
    // The 4 equals what Crates.con contributes: its working path line and three create lines.
    EXPECT_NE(warnings.find("\nSTREAM_WARNING: Done: 4 lines written"), std::string::npos) << warnings;
}

// Turns each call into a mark in one string: brackets for a copied line, angle brackets for an
// include, an exclamation mark for a line that is too long. Comparing the string checks kind,
// content and order of the calls together.
struct CopiedLines final : tool::ScriptCopySink {
    void copyLine(const std::string& line) override { text += "[" + line + "]"; }
    void include(const std::string& name) override { text += "<" + name + ">"; }
    void lineTooLong(size_t number) override { text += "!" + std::to_string(number); }
    std::string text;
};

TEST(ScriptCopy, LineRules) {
    // One character over the limit. The last case of the table has exactly the limit and must
    // still be copied, so the two pin the boundary from both sides.
    const std::string longLine(tool::MaxScriptLine + 1, 'x');
    const struct {
        std::string script, copied;
    } cases[] = {
        {"a\nb", "[a][b]"},
        {"a\r\nb\r\n", "[a][b]"},                       // one carriage return goes with the line end
        {"a\r\r\n", "[a\r]"},                           // a second stays
        {"rem x\nREM\nremark\nRem\r\n", ""},            // comments in any case, and lines that start so
        {"\n\r\n\n\nlast", "[last]"},                   // blank lines never end the copy
        {"include Parts.con\r\n", "<Parts.con>"},       // the name without its carriage return
        {"INCLUDE Parts.con", "<Parts.con>"},           // nor loses a character without one
        {"include\ninclude \ninclude  x", "<><>< x>"},  // short lines name nothing
        {longLine + "\r\nnext\n", "!1[next]"},          // too long: left out whole, never split
        {std::string(tool::MaxScriptLine, 'y') + "\r\n", "[" + std::string(tool::MaxScriptLine, 'y') + "]"},
    };
    for (const auto& c : cases) {
        CopiedLines sink;
        // Every case gets a fresh sink. In the include case the name is what follows the keyword
        // and one space, so "include" and "include " give an empty name and "include  x", with two
        // spaces, gives " x".
        tool::copyScriptLines(c.script, sink);
        // The message shows only the first 40 characters, since two of the scripts are longer than
        // a whole permitted line.
        EXPECT_EQ(sink.text, c.copied) << c.script.substr(0, 40);
    }
}

TEST_F(SaveWorld, CopierIncludesCarriageReturnsAndCycles) {
    // Include names are relative to the folder of the file that contains them: "Sub/Inc.con" is
    // looked up as Objects/Sub/Inc.con. The last line has no line end, so the include has to be
    // recognised at the end of the text as well.
    writeText("Objects/Crlf.con", "rem x\r\nline1\r\n\r\n\r\ninclude Sub/Inc.con\r\nline2\r\ninclude Self.con");
    writeText("Objects/Sub/Inc.con", "inner\r\n");
    // Ends its lines with a plain line feed, while the copy comes out with a carriage return too.
    // The self include checks that a file still being copied is not entered again.
    writeText("Objects/Self.con", "self\ninclude Self.con\n");
    io::File output;
    ASSERT_TRUE(output.open("copy.con", io::Create, io::Write, 0));
    tool::addFile("Objects/Crlf.con", output);
    // Closing comes before reading back, so that the whole text has reached the file.
    output.close();
    // After every include the including file's folder is set again, even if the include was
    // refused. The end shows this twice: once inside Self.con after its refused self include, and
    // once in Crlf.con after Self.con is done.
    EXPECT_EQ(readText("copy.con"),
              "console.workingPath Objects/\r\nline1\r\n"
              "console.workingPath Objects/Sub/\r\ninner\r\nconsole.workingPath Objects/\r\n"
              "line2\r\n"
              "console.workingPath Objects/\r\nself\r\nconsole.workingPath Objects/\r\n"
              "console.workingPath Objects/\r\n");
    const std::string warnings = out();
    EXPECT_NE(warnings.find("\nSTREAM_WARNING: addFile: Objects/Self.con includes itself; not copied again"),
              std::string::npos)
        << warnings;
    // The count is that of the top file alone: its working path line, line1, the path set again
    // after the first include, line2 and the path set again after the second. The lines of Inc.con
    // and Self.con are not in it.
    EXPECT_NE(warnings.find("\nSTREAM_WARNING: Done: 5 lines written"), std::string::npos) << warnings;
}

TEST_F(SaveWorld, CopierFoldersAndMissingFiles) {
    writeText("a/b/c.con", "x\n");
    io::File output;
    ASSERT_TRUE(output.open("copy.con", io::Create, io::Write, 0));
    tool::addFile("a\\b/c.con", output);  // the folder ends at the backslash
    tool::addFile("", output);
    tool::addFile("missing.con", output);
    writeText("plain.con", "y\ninclude \n");
    tool::addFile("plain.con", output);  // no folder at all; an include naming nothing copies nothing
    output.close();
    // The empty name and the missing file leave no trace in the copy, not even a working path
    // line. For plain.con the folder is empty, and the last line is the path set again after the
    // include that names nothing.
    EXPECT_EQ(readText("copy.con"),
              "console.workingPath a\\\r\nx\r\nconsole.workingPath \r\ny\r\nconsole.workingPath \r\n");
    EXPECT_NE(out().find("\nSTREAM_WARNING: addFile could not open:missing.con exists: 0"), std::string::npos);
}

// ---- The object placement script -------------------------------------------------------------------

TEST_F(SaveWorld, PlacementScriptBlocksSelectionAndDuplicates) {
    const IObjectTemplate* crate = make("SimpleObject", "crate");
    const IObjectTemplate* barrel = make("SimpleObject", "barrel");
    const IObjectTemplate* spawn = make("SpawnPoint", "spawn");
    const IObjectTemplate* jeep = make("PlayerControlObject", "jeep");

    IObject* named = place(crate, Pos3(10, 20.5f, -3), "first");
    // The duplicate limit lies between this distance and the next one. Being of the same template
    // is required as well, which the barrel at the very same place shows.
    IObject* twin = place(crate, Pos3(10.2f, 20.5f, -3));    // 0.2 away: a duplicate
    IObject* apart = place(crate, Pos3(10, 20.5f, -2.65f));  // 0.35 away: kept
    IObject* other = place(barrel, Pos3(10, 20.5f, -3));     // another template at the same place
    // The coordinates probe the number format: a large value, a tiny one and negative zero come
    // out as 1.5e+07, 2e-05 and -0.
    IObject* turned = place(barrel, Pos3(1.5e7f, 2e-5f, -0.0f), "turned");
    // Works on a copy of the transformation, so that the position survives when only the rotation
    // part is set and the whole is put back.
    Mat4 rotation = turned->getAbsoluteTransformation();
    setRotationFromYawPitchRoll(rotation, 90, 0, 0);
    turned->setAbsoluteTransformation(rotation);
    // Made by the template directly and not by the object template manager. Although it is
    // initialised, collides and has a position, it is not in the expected script: only objects
    // that went through placement are saved.
    IObject* loose = objectTemplateManager->getTemplate("crate")->createObject();  // never placed
    loose->init();
    collide(loose)->setAbsolutePosition(Pos3(50, 0, 50));
    place(spawn, Pos3(5, 5, 5), "spawn1");
    IObject* car = place(jeep, Pos3(100, 0, 100), "car");
    // Skips the place helper, which would call collide. The expected text begins with this object,
    // although it was made last, because the objects of that grid are written first.
    IObject* ghost = objectTemplateAdm.createObject(barrel, Pos3(7, 7, 7));  // in the no-collision grid
    ghost->setName("ghost");
    // Read before the save, because the save removes the twin from the world and the pointer must
    // not be used afterwards.
    const unsigned twinId = twin->getId();
    (void)named;
    (void)apart;
    (void)other;
    (void)turned;
    (void)car;
    // Clears the messages of the setup above, so that the duplicate report can be compared in
    // full.
    out();

    ASSERT_TRUE(objectTemplateAdm.saveAllObjects("Objects.con", false, false, false));
    EXPECT_EQ(out(), "\nSTREAM_INFO: remove duplicate:crate Pos1:10/20.5/-3 Pos2:10.2/20.5/-3");
    // The duplicate is not just left out of the file but taken out of the world, so a save changes
    // the running level.
    EXPECT_EQ(objectManager->getAllObjectsFromGrid().count(twinId), 0u);
    // Car and spawn1 are absent although they are placed. Unnamed objects have an empty header and
    // no name line, and only the turned barrel has a rotation line, with yaw first.
    const std::string expected =
        "rem\nrem *** ghost ***\nrem\nObject.create barrel \nObject.name ghost\nObject.absolutePosition 7/7/7\n"
        "rem\nrem *** first ***\nrem\nObject.create crate \nObject.name first\nObject.absolutePosition 10/20.5/-3\n"
        "rem\nrem ***  ***\nrem\nObject.create crate \nObject.absolutePosition 10/20.5/-2.65\n"
        "rem\nrem ***  ***\nrem\nObject.create barrel \nObject.absolutePosition 10/20.5/-3\n"
        "rem\nrem *** turned ***\nrem\nObject.create barrel \nObject.name turned\n"
        "Object.absolutePosition 1.5e+07/2e-05/-0\nObject.rotation 90/0/0\n";
    EXPECT_EQ(readText("lvl/Objects.con"), expected);

    // Vehicles of the collision grid only with saveVehicles; spawn points only in their own file.
    EXPECT_EQ(runLine("Editor.saveVehicles 1"), "");
    // Without an argument the script goes to level/Objects.con below the level path. The duplicate
    // is already gone from the first save, so the text is the earlier one with the car added at
    // the end.
    EXPECT_EQ(runLine("Object.saveAll"), "1");
    // The setting lasts beyond one save, so it is switched back by hand.
    runLine("Editor.saveVehicles 0");
    EXPECT_EQ(
        readText("lvl/level/Objects.con"),
        expected +
            "rem\nrem *** car ***\nrem\nObject.create jeep \nObject.name car\nObject.absolutePosition 100/0/100\n");
    // One command writes several files in the level's temp folder: objects and templates are kept
    // apart, and so are soldier spawns and the other kinds. Only the soldier files have content
    // here.
    EXPECT_EQ(runLine("Editor.saveAllSpawners"), "1");
    EXPECT_EQ(
        readText("lvl/temp/SoldierSpawns.con"),
        "rem\nrem *** spawn1 ***\nrem\nObject.create spawn \nObject.name spawn1\nObject.absolutePosition 5/5/5\n");
    EXPECT_EQ(readText("lvl/temp/ObjectSpawns.con"), "");
    EXPECT_EQ(readText("lvl/temp/SoldierSpawnTemplates.con"), block(spawn));
    EXPECT_EQ(readText("lvl/temp/ControlPointTemplates.con"), "");
}

TEST_F(SaveWorld, ChildObjectsAreWrittenByTheirParent) {
    IObjectTemplate* bundle = make("Bundle", "pair");
    make("SimpleObject", "half");
    addChildren(bundle, {"half"});
    IObject* parent = place(bundle, Pos3(1, 2, 3), "pair1");
    ASSERT_NE(parent->getChild(), nullptr);
    // The child gets the flags that would let it be saved on its own, so its absence from the
    // script is due to its having a parent. Creating the bundle again creates the child too.
    parent->getChild()->updateFlags(OFIsSaveable | OFHasCollision, 0);
    ASSERT_TRUE(objectTemplateAdm.saveAllObjects("o.con", false, false, false));
    EXPECT_EQ(readText("lvl/o.con"),
              "rem\nrem *** pair1 ***\nrem\nObject.create pair \nObject.name pair1\nObject.absolutePosition 1/2/3\n");
}

// The angles of the rotation line against an independent implementation of the same formula.
TEST_F(SaveWorld, RotationLinesMatchAnIndependentComputation) {
    const IObjectTemplate* crate = make("SimpleObject", "crate");
    // A fixed seed gives the same angles in every run, so a failure can be repeated.
    std::mt19937 random(1234);
    // The tilt stays clear of 90 degrees either way. There yaw and roll turn about the same axis
    // and cannot be told apart, so two correct computations could disagree.
    std::uniform_real_distribution<float> angle(-179.0f, 179.0f), tilt(-89.0f, 89.0f);
    std::ostringstream rows;
    std::vector<std::string> written;
    for (int i = 0; i < 40; ++i) {
        // Three units between neighbours keep the objects far outside the duplicate limit; closer
        // ones would be removed and the count of 40 would fail.
        IObject* o = place(crate, Pos3(float(i) * 3, 0, 0));
        Mat4 m = o->getAbsoluteTransformation();
        setRotationFromYawPitchRoll(m, angle(random), tilt(random), angle(random));
        o->setAbsoluteTransformation(m);
        const Mat4& a = o->getAbsoluteTransformation();
        char line[512];
        // Takes the matrix the object really holds, and only its three by three rotation part:
        // elements 3, 7 and 11 of the array are left out. Nine significant digits carry a float
        // through text without loss.
        std::snprintf(line, sizeof line, "%.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", a.m[0], a.m[1], a.m[2],
                      a.m[4], a.m[5], a.m[6], a.m[8], a.m[9], a.m[10]);
        rows << line;
    }
    ASSERT_TRUE(objectTemplateAdm.saveAllObjects("o.con", false, false, false));
    std::istringstream script(readText("lvl/o.con"));
    for (std::string line; std::getline(script, line);)
        if (line.rfind("Object.rotation ", 0) == 0) written.push_back(line.substr(16));
    ASSERT_EQ(written.size(), 40u);

    writeText("rows.txt", rows.str());
    // The script is found by the source folder, whereas rows.txt is relative: the child process
    // inherits the fresh working folder.
    const std::string command =
        "/usr/bin/python3 " + korrin_test::sourceDir() + "/tests/Engine/ToolObject/angles.py rows.txt";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string reference;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) reference += buffer;
    // A non-zero status means that the reference could not be computed. It is checked before
    // parsing, so a broken script does not show up as forty wrong angles.
    ASSERT_EQ(pclose(pipe), 0) << reference;
    std::istringstream expected(reference);
    for (const std::string& w : written) {
        float got[3], want[3];
        char sep;
        std::istringstream parsed(w);
        // The written angles are separated by slashes, which the character takes up; the reference
        // has blanks, which the stream skips.
        parsed >> got[0] >> sep >> got[1] >> sep >> got[2];
        expected >> want[0] >> want[1] >> want[2];
        for (int k = 0; k < 3; ++k) {
            // Six significant digits printed: agree up to the last digit but one.
            const float scale =
                std::fabs(want[k]) >= 1 ? std::pow(10.0f, std::floor(std::log10(std::fabs(want[k])))) : 1;
            // The tolerance grows with the size of the angle. For 123.456 the scale is 100 and the
            // tolerance 0.01, ten times the last printed digit; below 1 the scale stays 1 and the
            // tolerance 0.0001.
            EXPECT_NEAR(got[k], want[k], 1e-4f * scale) << w;
        }
    }
}

// An unrotated object has no rotation line.
TEST_F(SaveWorld, UnrotatedObjectWritesNoRotation) {
    place(make("SimpleObject", "crate"), Pos3(1, 1, 1));
    ASSERT_TRUE(objectTemplateAdm.saveAllObjects("o.con", false, false, false));
    // Searches the whole script, so neither the line nor an all-zero form of it may appear.
    EXPECT_EQ(readText("lvl/o.con").find("rotation"), std::string::npos);
}

// ---- Listings ----------------------------------------------------------------------------------

TEST_F(SaveWorld, ListingsAndDescriptions) {
    const IObjectTemplate* crate = make("SimpleObject", "Crate");
    make("SimpleObject", "crane");
    make("PlayerControlObject", "jeep");
    make("SimpleObject", "cr");
    // The filter is a prefix compared without regard to case. "cr" is shorter than the filter and
    // does not match, and further down "crates" finds nothing because it is longer than "Crate".
    // The order is that of creation.
    EXPECT_EQ(runLine("ObjectTemplate.list CRA"), "Crate\ncrane\n");
    EXPECT_EQ(runLine("ObjectTemplate.list"), "Crate\ncrane\njeep\ncr\n");
    EXPECT_EQ(runLine("ObjectTemplate.list crates"), "");
    IObject* named = place(crate, Pos3(0, 0, 0), "box1");
    IObject* unnamed = place(crate, Pos3(5, 0, 0));
    // The list needs something to call an unnamed object by, and makes it from "id" and the
    // number. The description of the same object says "Untitled" instead.
    const std::string unnamedId = "id" + std::to_string(unnamed->getId());
    EXPECT_EQ(runLine("Object.list"), "box1\n" + unnamedId + "\n");
    EXPECT_EQ(runLine("Object.info box1"), "\"box1\" with ID " + std::to_string(named->getId()) +
                                               " of template \"Crate\" of primitive SimpleObject");
    // Compares the first 18 characters, which end just before the number.
    EXPECT_EQ(objectTemplateAdm.getObjectInfo(unnamed).substr(0, 18), "\"Untitled\" with ID");
    EXPECT_EQ(runLine("Object.info nosuch"), "No object");
    EXPECT_EQ(runLine("ObjectTemplate.info nosuch"), "No object template");
    EXPECT_EQ(runLine("ObjectTemplate.type jeep"), "PlayerControlObject");
    EXPECT_EQ(runLine("Editor.listAllVehicles"), "jeep\n");
    EXPECT_EQ(runLine("Object.listObjectsOfTemplate Crate"),
              objectTemplateAdm.getObjectInfo(named) + "\n" + objectTemplateAdm.getObjectInfo(unnamed) + "\n");
    // An object without a template: left out of the list, the only one of the null template.
    IObject* bare = place(crate, Pos3(9, 0, 0), "bare");
    // Done by hand to reach the branch for objects without a template. The pointer is put back
    // below so that later steps and the teardown find a complete object.
    bare->mTemplate = nullptr;
    EXPECT_EQ(runLine("Object.list"), "box1\n" + unnamedId + "\n");
    EXPECT_EQ(objectTemplateAdm.listObjectsOfTemplate(nullptr),
              "\"bare\" with ID " + std::to_string(bare->getId()) + " of template No object template\n");
    bare->mTemplate = crate;

    writeText("mesh/hut.msh", "");
    // The mesh listing cuts four characters off the end whatever they are: "hut.msh" becomes
    // "hut", "abcd" becomes an empty line, and "ab" is too short and stays whole.
    writeText("mesh/abcd", "");
    writeText("mesh/ab", "");
    writeText("texture/t.dds", "");
    std::string meshes = runLine("Editor.listMeshes");
    for (const char* line : {"hut\n", "\n", "ab\n"}) EXPECT_NE(meshes.find(line), std::string::npos) << meshes;
    // An empty line cannot be told from the end of another by searching, so the number of line
    // ends shows that "abcd" has one of its own.
    EXPECT_EQ(std::count(meshes.begin(), meshes.end(), '\n'), 3);
    // Texture names keep their extension, unlike mesh names.
    EXPECT_NE(runLine("Editor.listTextures").find("t.dds\n"), std::string::npos);

    ASSERT_TRUE(objectTemplateAdm.saveAllSpawnTemplates("none.con", false, false, false));
    EXPECT_EQ(readText("lvl/none.con"), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(runLine("Editor.saveAllEffects"), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "STUB: saveAllEffects {Engine/ToolObject/ObjectTemplateAdm:2073}.\n");
}

// ---- Paths named by remote users ---------------------------------------------------------------

TEST_F(SaveWorld, RemoteUsersStayInsideTheGameFolder) {
    make("SimpleObject", "crate");
    make("SimpleObject", "tank", OTFSaveInSeparateFile);
    place(objectTemplateManager->getTemplate("crate"), Pos3(1, 1, 1), "c1");
    {
        // Requests count as remote for as long as this object lives, so the braces decide which
        // commands below are held to the folder.
        io::RemoteRequestScope remote;
        // The check is made on the joined path, level folder included, as the warning shows. The
        // command answers 0 instead of failing in the console.
        EXPECT_EQ(runLine("Object.saveAll ../../../escape.con"), "0");
        EXPECT_NE(out().find("Object.saveAll: path \"lvl/../../../escape.con\" refused"), std::string::npos);
        EXPECT_EQ(runLine("Editor.saveAllUsedTemplates /tmp/x.con"), "0");
        EXPECT_NE(out().find("Editor.saveAllUsedTemplates: path \"/tmp/x.con\" refused"), std::string::npos);
        // A backslash counts as a separator too, so this climbs out of the folder just like the
        // version with a slash.
        EXPECT_EQ(runLine("Editor.saveAllObjects ..\\x.con"), "0");
        // Here it is the template's name that would become part of a path, so the name has to pass
        // the check as well.
        EXPECT_EQ(runLine("Editor.saveTemplateToFile ../tank x"), "0");
        // Setting the default is not refused; the path is checked when the save uses it, which
        // gives the 0 on the next line. The default is put back before the successful saves.
        runLine("ObjectTemplate.defaultSaveFile /tmp/t.con");
        EXPECT_EQ(runLine("ObjectTemplate.saveAll"), "0");
        runLine("ObjectTemplate.defaultSaveFile object/ObjectTemplates.con");
        // Being remote does not forbid saving as such: paths that stay inside the folder work as
        // usual, and the files are looked for after the scope has ended.
        EXPECT_EQ(runLine("Object.saveAll"), "1");
        EXPECT_EQ(runLine("Editor.saveAllTemplates"), "1");
    }
    EXPECT_FALSE(fs::exists("../escape.con"));
    EXPECT_FALSE(fs::exists("/tmp/x.con"));
    EXPECT_TRUE(fs::exists("lvl/level/Objects.con"));
    EXPECT_TRUE(fs::exists("object/tank.con"));
    // Standard input and the server's own scripts are not held to the folder.
    EXPECT_EQ(runLine("Object.saveAll sub/../o.con"), "1");
    EXPECT_TRUE(fs::exists("lvl/o.con"));
}

}  // namespace
