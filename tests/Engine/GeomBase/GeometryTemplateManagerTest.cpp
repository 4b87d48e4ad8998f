// The geometry template manager: names without regard to case, "kind:argument" names, used
// templates, the active template, pre-created instances and the console script of all templates.
#include <gtest/gtest.h>

#include <string>

#include "Engine/GeomBase/GeometryTemplateManager.h"
#include "Engine/Io/MemStream.h"
#include "TestGeometryTemplates.h"

using namespace korrin_test;

namespace {

// Drives one GeometryTemplateManager per test and checks what it answers, which template is active
// and which are marked used. A member initialiser makes the manager, so it exists before the
// constructor body registers the test kinds; both are done before a test body asks for a template.
// The destructor releases the manager first and then expects the global counters of templates and
// instances at 0, so each test here also checks for leaks. A test that makes templates itself must
// give up its own references before it ends.
class GeometryTemplateManagerTest : public ::testing::Test {
protected:
    GeometryTemplateManagerTest() { registerTestGeometryKinds(); }
    ~GeometryTemplateManagerTest() override {
        manager->release();
        EXPECT_EQ(GeometryCounters::templates, 0);
        EXPECT_EQ(GeometryCounters::instances, 0);
    }
    // Keeps the order in which the manager hands the templates out, since the test of the name
    // order compares the whole list.
    std::vector<std::string> usedNames() {
        std::vector<std::string> names;
        for (IGeometryTemplate* t : manager->getAllUsedTemplates()) names.push_back(t->getName());
        return names;
    }
    std::string script() {
        auto* stream = new io::MemStream();
        EXPECT_TRUE(manager->makeScript(static_cast<io::IMemStream*>(stream)));
        // Built from pointer and length before the release, so the text does not depend on the
        // stream's buffer afterwards.
        std::string text(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
        stream->release();
        return text;
    }

    // Cast first to the interface that was asked for and then to the class: the manager has more
    // than one interface, and the step down must start from the right base.
    GeometryTemplateManager* manager = static_cast<GeometryTemplateManager*>(
        static_cast<IGeometryTemplateManager*>(GeometryTemplateManager::create(IID_IGeometryTemplateManager, nullptr)));
};

TEST_F(GeometryTemplateManagerTest, NamesAreOneWhateverTheirCase) {
    IGeometryTemplate* rock = manager->createTemplate(CID_TestShape, "Rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->getName(), "Rock");
    EXPECT_EQ(manager->getActive(), rock);
    EXPECT_FALSE(rock->m_used);

    // A refused duplicate still has an effect: the active template, Rock until now, becomes null.
    // Rock itself stays registered, as the lookup below shows.
    EXPECT_EQ(manager->createTemplate(CID_TestShape, "rock"), nullptr);
    EXPECT_EQ(manager->getActive(), nullptr);
    EXPECT_TRUE(usedNames().empty());

    // The lookup is what marks a template used; creating it did not. The list shows the spelling
    // given at creation, Rock, although ROCK was asked for.
    EXPECT_EQ(manager->getTemplate("ROCK"), rock);
    EXPECT_TRUE(rock->m_used);
    EXPECT_EQ(usedNames(), std::vector<std::string>{"Rock"});
    EXPECT_EQ(manager->getTemplate("Pebble"), nullptr);
    // An unknown class id makes nothing and clears the active template.
    manager->setActive(rock);
    EXPECT_EQ(manager->createTemplate(0x7E57FFFFu, "Other"), nullptr);
    EXPECT_EQ(manager->getActive(), nullptr);
    EXPECT_EQ(manager->getTemplate("Other"), nullptr);
}

TEST_F(GeometryTemplateManagerTest, KindColonArgumentNamesCreateTheTemplateOnFirstMention) {
    // The counter is global and other tests make meshes too, so the check below compares against
    // the count at the start.
    const int before = GeometryCounters::meshesCreated;
    IGeometryTemplate* mesh = manager->getTemplate("TestMesh:objects/rock/meshes/rock");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getName(), "TestMesh:objects/rock/meshes/rock");
    EXPECT_EQ(static_cast<TestMesh*>(mesh)->initText, "objects/rock/meshes/rock");
    EXPECT_TRUE(mesh->m_used);
    EXPECT_EQ(manager->getActive(), mesh);
    // Kind and argument both differ in case, yet the registered template is found, and the mesh
    // count stays one above the start.
    EXPECT_EQ(manager->getTemplate("testmesh:OBJECTS/rock/meshes/rock"), mesh);
    EXPECT_EQ(GeometryCounters::meshesCreated, before + 1);

    // Without a text initialisation (or when it fails) the answer is null, yet the template
    // stays registered and active.
    struct Case {
        const char* name;
        uint32_t classId;
    };
    for (Case c : {Case{"TestShape:ball", CID_TestShape}, Case{"TestMesh:bad", CID_TestMesh}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager->getTemplate(c.name), nullptr);
        IGeometryTemplate* left = manager->getActive();
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->getName(), c.name);
        EXPECT_EQ(left->getClassID(), c.classId);
        // A mention that ends in null does not count as a use, even though it registered the
        // template.
        EXPECT_FALSE(left->m_used);
    }

    // A kind that is no registered class changes nothing; one split at the first colon only.
    IGeometryTemplate* active = manager->getActive();
    EXPECT_EQ(manager->getTemplate("Boulder:objects/x"), nullptr);
    EXPECT_EQ(manager->getTemplate(":x"), nullptr);
    EXPECT_EQ(manager->getActive(), active);
    IGeometryTemplate* twice = manager->getTemplate("TestMesh:a:b");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(static_cast<TestMesh*>(twice)->initText, "a:b");

    // Class names are matched without regard to case by the class manager.
    IGeometryTemplate* lower = manager->createTemplate("testshape", "lower");
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->getClassID(), CID_TestShape);
    EXPECT_EQ(manager->createTemplate("NoSuchKind", "none"), nullptr);
    // An unknown class name leaves the active template alone, unlike an unknown class id, which
    // clears it.
    EXPECT_EQ(manager->getActive(), lower);
}

TEST_F(GeometryTemplateManagerTest, UsedTemplatesComeInNameOrderWithoutRegardToCase) {
    // Neither the order of creation nor that of the lookups is the expected one. A plain byte
    // comparison would put C (0x43) before a (0x61), so the result a, b, C needs case folding.
    for (const char* name : {"b", "C", "a", "d"}) manager->createTemplate(CID_TestShape, name);
    for (const char* name : {"c", "B", "a"}) manager->getTemplate(name);
    EXPECT_EQ(usedNames(), (std::vector<std::string>{"a", "b", "C"}));
    // The lookup has already marked d; marking it again must not list it twice, and null is
    // ignored, which leaves four names.
    manager->markUsed(manager->getTemplate("d"));
    manager->markUsed(nullptr);
    EXPECT_EQ(usedNames().size(), 4u);
}

TEST_F(GeometryTemplateManagerTest, ScriptHasAHeaderPerTemplateAndANoteForTemplatesThatCannotSave) {
    manager->createTemplate(CID_TestShape, "Smoke");
    // Smoke was never looked up, so the script covers templates that are not marked used.
    EXPECT_EQ(script(),
              "rem\n"
              "rem *** Smoke ***\n"
              "rem\n"
              "rem Geometry template doesn't support saving to console!\n");

    manager->createTemplate(CID_TestMesh, "Barrel");
    // Barrel was created after Smoke but comes first: the script follows the names, not the order
    // of creation.
    EXPECT_EQ(script(),
              "rem\nrem *** Barrel ***\nrem\nGeometryTemplate.create TestMesh Barrel\n"
              "rem\nrem *** Smoke ***\nrem\nrem Geometry template doesn't support saving to console!\n");
    EXPECT_FALSE(manager->makeScript(nullptr));
}

TEST_F(GeometryTemplateManagerTest, AddingReplacesByNameAndDeleteAllReleasesEverything) {
    // The test owns one reference to each of these two shapes, besides whatever the manager takes
    // in addTemplate.
    auto* first = static_cast<IGeometryTemplate*>(TestShape::create(IID_IGeometryTemplate, nullptr));
    auto* second = static_cast<IGeometryTemplate*>(TestShape::create(IID_IGeometryTemplate, nullptr));
    manager->addTemplate(first, "Crate");
    EXPECT_EQ(first->getName(), "Crate");
    EXPECT_EQ(manager->getActive(), first);
    EXPECT_EQ(manager->getWorkingFolderAndFile(first), "");
    // The same template again under its own name survives; a new one replaces it.
    manager->addTemplate(first, "crate");
    EXPECT_EQ(manager->getTemplate("CRATE"), first);
    EXPECT_EQ(first->getName(), "crate");
    manager->addTemplate(second, "CRATE");
    EXPECT_EQ(manager->getTemplate("crate"), second);
    manager->addTemplate(nullptr, "Nothing");
    EXPECT_EQ(manager->getActive(), second);
    first->release();
    second->release();
    // Replacing first made the manager drop its reference, so the test's release ended it. The
    // second shape lives on through the manager alone.
    EXPECT_EQ(GeometryCounters::templates, 1);

    manager->createTemplate(CID_TestMesh, "Tank");
    manager->deleteAll();
    EXPECT_EQ(manager->getActive(), nullptr);
    // A name without a colon cannot create a template, so null proves that Tank is gone.
    EXPECT_EQ(manager->getTemplate("Tank"), nullptr);
    EXPECT_EQ(GeometryCounters::templates, 0);
    EXPECT_EQ(manager->getWorkingFolderAndFile(nullptr), "");
}

TEST_F(GeometryTemplateManagerTest, PreCreatedInstancesAreReleasedOnce) {
    for (const char* name : {"a", "b", "c"}) manager->createTemplate(CID_TestShape, name);
    manager->preCreateInstances();
    EXPECT_EQ(GeometryCounters::instances, 3);
    // deleteAll leaves them; they keep their templates alive.
    manager->deleteAll();
    EXPECT_EQ(GeometryCounters::instances, 3);
    EXPECT_EQ(GeometryCounters::templates, 3);
    manager->releasePreCreateInstances();
    EXPECT_EQ(GeometryCounters::instances, 0);
    // The instances held the last references to their templates, so both counts fall to 0
    // together.
    EXPECT_EQ(GeometryCounters::templates, 0);
    // The list is empty after the first call; a second release of the same instances would upset
    // the counters.
    manager->releasePreCreateInstances();

    // Instances still listed when the manager goes are released with it.
    manager->createTemplate(CID_TestMesh, "late");
    // Nothing releases this instance here: the destructor of the fixture makes the real check,
    // after it has released the manager.
    manager->preCreateInstances();
    EXPECT_EQ(GeometryCounters::instances, 1);
}

TEST_F(GeometryTemplateManagerTest, AnswersItsTwoInterfaces) {
    IBase* base = manager->queryInterface(IID_IBase);
    // IBase is answered through the template manager interface, so both queries give one and the
    // same pointer.
    EXPECT_EQ(base, static_cast<IGeometryTemplateManager*>(manager));
    EXPECT_EQ(manager->queryInterface(IID_IGeometryTemplateManager), base);
    EXPECT_EQ(manager->queryInterface(io::IID_IConsoleSaveable), static_cast<io::IConsoleSaveable*>(manager));
    EXPECT_EQ(manager->queryInterface(IID_IGeometryTemplate), nullptr);
    // Any second argument other than null is refused, even with an interface id the class
    // supports.
    EXPECT_EQ(GeometryTemplateManager::create(IID_IGeometryTemplateManager, base), nullptr);
    EXPECT_EQ(GeometryTemplateManager::create(IID_IGeometry, nullptr), nullptr);
}

}  // namespace
