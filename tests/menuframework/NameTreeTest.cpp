/*
 * Checks how the name tree orders its links, resolves paths, limits name lengths and gives up its
 * objects. The fixture creates named Holder objects and registers them under a path, after which
 * the tree destroys them in deleteAll(). Lookups are compared by object address, and instance
 * counts show what was destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menuframework/NameTree.h"
#include "tests/menuframework/MenuTestObjects.h"
#include "tests/menuframework/MenuTestStreams.h"

namespace {

using namespace vosk::mosk;
using menutest::Holder;

struct NameTreeFixture {
    menutest::PictureSystem system;
    // Refers into the system, so it has to be declared after it.
    NameTree& tree = *system.nameTree();

    // A counted object of the given name, registered under path.
    Holder* add(const char* name, const char* path) {
        Object* object = nullptr;
        if (!Object::create(system, object, Holder::absoluteClass())) return nullptr;
        object->setName(name);
        if (!tree.addObject(system, object, path)) {
            // A refused object still belongs to the caller.
            RuntimeObject::destroyAs(object);
            return nullptr;
        }
        return static_cast<Holder*>(object);
    }
    std::vector<std::string> texts(NameLink* first) {
        std::vector<std::string> out;
        for (NameLink* l = first; l != nullptr; l = l->next()) out.emplace_back(l->text() ? l->text() : "?");
        return out;
    }
    // Runs before the system member is destroyed, while the tree still exists, and must also work
    // on a tree that a test has already emptied.
    ~NameTreeFixture() { tree.deleteAll(system); }
};

TEST(MenuNameTree, DirectoriesFirstThenObjectsInByteOrder) {
    NameTreeFixture f;
    ASSERT_NE(f.add("Zed", nullptr), nullptr);
    ASSERT_NE(f.add("Alpha", ""), nullptr);
    ASSERT_NE(f.tree.addDirectory(f.system, "Zzz"), nullptr);
    ASSERT_NE(f.tree.addDirectory(f.system, "Mid"), nullptr);
    ASSERT_NE(f.add("alpha", nullptr), nullptr);
    // Directories come first whenever they were added. The objects follow by byte value: A is 65,
    // Z is 90 and a is 97, so "alpha" comes after "Zed".
    EXPECT_EQ(f.texts(f.tree.firstLink()), (std::vector<std::string>{"Mid", "Zzz", "Alpha", "Zed", "alpha"}));
    Object anonymous;
    EXPECT_FALSE(f.tree.addObject(f.system, &anonymous, nullptr));  // no name
    EXPECT_FALSE(f.tree.addObject(f.system, nullptr, nullptr));
    // The order matters: a directory cannot take a name that an object has, though an object can
    // be added beside a directory of its name.
    EXPECT_EQ(f.tree.addDirectory(f.system, "Zed"), nullptr);  // an object's name
    // The slash leaves an empty last component, which is refused.
    EXPECT_EQ(f.tree.addDirectory(f.system, "New/"), nullptr);
    EXPECT_NE(f.tree.findLink("New"), nullptr);  // made before the failing component
    EXPECT_EQ(f.tree.findLink("new"), nullptr);
}

TEST(MenuNameTree, FindObjectHierarchical) {
    NameTreeFixture f;
    Holder* x = f.add("x", "A/B");
    Holder* top = f.add("A", nullptr);  // an object named like a directory
    ASSERT_NE(x, nullptr);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(f.tree.addDirectory(f.system, "Empty"), nullptr);
    struct Row {
        const char* path;
        Object* found;
    };
    // The last component must name an object and the earlier ones directories, starting at the
    // root. So "A" finds top and not the directory, "A/B" ends at a directory and finds nothing,
    // and "B/x" is not searched for deeper down. Upper and lower case differ.
    const Row rows[] = {
        {"A/B/x", x},     {"A\\B\\x", x},       {"A/B\\x", x},      {"A", top},
        {"A/", nullptr},  {"A/B", nullptr},     {"a/B/x", nullptr}, {"A/B/X", nullptr},
        {"B/x", nullptr}, {"Empty/x", nullptr}, {"", nullptr},
    };
    for (const Row& row : rows) EXPECT_EQ(f.tree.findObjectHierarchical(f.system, row.path), row.found) << row.path;
    EXPECT_EQ(f.tree.findObjectHierarchical(f.system, nullptr), nullptr);
    EXPECT_EQ(f.texts(f.tree.firstLink()), (std::vector<std::string>{"A", "Empty", "A"}));  // no directory made

    char buffer[8];
    // The size includes the ending 0: five characters need 6. With 5 the copy fails and leaves an
    // empty string, not "A/B/".
    EXPECT_TRUE(f.tree.copyObjectFullName(x, buffer, 6));  // "A/B/x" and its end
    EXPECT_STREQ(buffer, "A/B/x");
    EXPECT_FALSE(f.tree.copyObjectFullName(x, buffer, 5));  // never cut
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(f.tree.copyObjectFullName(top, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "A");
    EXPECT_FALSE(f.tree.copyObjectFullName(nullptr, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
    NameLink* directoryB = f.tree.findObjectDirectory(x);
    ASSERT_NE(directoryB, nullptr);
    EXPECT_STREQ(directoryB->text(), "B");
    // The tree is itself the root directory's link.
    EXPECT_EQ(f.tree.findObjectDirectory(top), &f.tree);
    EXPECT_TRUE(f.tree.copyPath(directoryB, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "A/B");
    EXPECT_EQ(f.tree.findObjectLinkHierarchical(f.system, x)->object(), x);
    EXPECT_TRUE(f.tree.exists(x));
}

TEST(MenuNameTree, LongComponentsAreRefusedNeverCut) {
    NameTreeFixture f;
    const std::string fits(127, 'd');
    const std::string tooLongToFind(128, 'd');
    ASSERT_NE(f.add("x", fits.c_str()), nullptr);
    // Creating accepts longer components than finding does: 128 letters make a directory, but a
    // path through it is not resolved, as checked below.
    ASSERT_NE(f.add("y", tooLongToFind.c_str()), nullptr);  // made: up to 255 when creating
    EXPECT_NE(f.tree.findObjectHierarchical(f.system, (fits + "/x").c_str()), nullptr);
    EXPECT_EQ(f.tree.findObjectHierarchical(f.system, (tooLongToFind + "/y").c_str()), nullptr);
    EXPECT_EQ(f.add("z", std::string(256, 'e').c_str()), nullptr);
    // Shows that the name of 256 letters was not shortened to 255 and made after all.
    EXPECT_EQ(f.tree.findLink(std::string(255, 'e').c_str()), nullptr);
}

TEST(MenuNameTree, RemoveObjectTakesTheFirstLinkOnly) {
    NameTreeFixture f;
    Holder* twice = f.add("Twice", "Dir");
    ASSERT_NE(twice, nullptr);
    // One object now has two links, in Dir and in the root. After the removal a single link is
    // left, so the fixture's deleteAll() meets the object once.
    ASSERT_TRUE(f.tree.addObject(f.system, twice, nullptr));
    EXPECT_TRUE(f.tree.removeObject(f.system, twice));  // the one in Dir, met first
    EXPECT_EQ(f.tree.findObjectHierarchical(f.system, "Dir/Twice"), nullptr);
    EXPECT_EQ(f.tree.findObjectHierarchical(f.system, "Twice"), twice);
    NameLink* dir = f.tree.findLink("Dir");
    ASSERT_NE(dir, nullptr);
    EXPECT_TRUE(f.tree.removeDirectory(f.system, dir));
    EXPECT_EQ(f.tree.findLink("Dir"), nullptr);
    EXPECT_TRUE(f.tree.exists(twice));
}

TEST(MenuNameTree, DeleteAllClearsEveryObjectBeforeItDestroysAny) {
    NameTreeFixture f;
    Holder* b = f.add("B", "Later");
    Holder* a = f.add("A", nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // A named object is only referred to, so b must be destroyed once, through its own link. If
    // objects were destroyed one at a time, b could be gone while a still pointed to it, and
    // clearing a would then follow a dead pointer.
    a->reference = b;
    Object* owned = nullptr;
    ASSERT_TRUE(Object::create(f.system, owned, Holder::absoluteClass()));
    b->reference = owned;  // unnamed: destroyed by the clearing
    // The two registered holders and the unnamed one that b owns.
    EXPECT_EQ(Holder::absoluteClass()->classInstanceCount(), 3);
    EXPECT_TRUE(f.tree.deleteAll(f.system));
    EXPECT_EQ(Holder::absoluteClass()->classInstanceCount(), 0);
    EXPECT_EQ(f.tree.findObjectHierarchical(f.system, "A"), nullptr);  // the links stay, empty
}

}  // namespace
