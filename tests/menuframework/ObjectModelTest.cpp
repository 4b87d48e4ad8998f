/*
 * Checks the runtime class registry, the creation and destruction of objects with their live
 * counts, the string and number helpers, and the arithmetic of rectangles and quads. The macro
 * lines at file scope register three test classes in the one registry that the class tests search
 * and walk. Creating an object raises its class's count and destroying it lowers the count again,
 * and this state outlasts a single test, so the tests compare with an earlier count or leave the
 * count as they found it. The memory and geometry tests work on local values and mostly run
 * through tables of inputs and results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "menuframework/Memory.h"
#include "menuframework/Node.h"
#include "menuframework/Stream.h"
#include "menuframework/Types.h"
#include "tests/menuframework/MenuTestStreams.h"

namespace firstns {
// Shares its short name with the class in secondns, so the name "Twin" alone is ambiguous and just
// the full names tell the two apart.
class Twin : public vosk::mosk::Object {
    MOSK_RUNTIME_CLASS(Twin);
};
}  // namespace firstns
namespace secondns {
class Twin : public vosk::mosk::Object {
    MOSK_RUNTIME_CLASS(Twin);
};
}  // namespace secondns

// An object whose destruction can be refused.
class StubbornObject : public vosk::mosk::Object {
    MOSK_RUNTIME_CLASS(StubbornObject);

public:
    // Returning false refuses the destruction: the object stays alive and counted.
    bool onDestroy() override { return !keep; }
    // The override would hide the base's other onCreate overloads; the using declaration after it
    // keeps them callable.
    bool onCreate(vosk::mosk::System&) override { return accept; }
    using Object::onCreate;
    // A new instance refuses to be destroyed until a test clears this flag.
    bool keep = true;
    bool accept = true;
};

// The order of the two Twin lines matters: the lookup of plain "Twin" expects the one registered
// first.
MOSK_RUNTIME_CLASS_DEFINE(firstns::Twin, vosk::mosk::Object, "firstns::Twin");
MOSK_RUNTIME_CLASS_DEFINE(secondns::Twin, vosk::mosk::Object, "secondns::Twin");
// The registered name is the string given here. It need not match the C++ scope: this class sits
// in the global namespace.
MOSK_RUNTIME_CLASS_DEFINE(StubbornObject, vosk::mosk::Object, "menutest::StubbornObject");

namespace {

using namespace vosk::mosk;

TEST(MenuObjectModel, FindClassByFullNameFirstThenShortName) {
    struct Row {
        const char* name;
        RuntimeClass* expected;
    };
    // Lookup respects case, so "node" finds nothing, and a partly qualified name such as
    // "mosk::Node" matches neither the full name nor the short one.
    const Row rows[] = {
        {"Node", Node::absoluteClass()},
        {"vosk::mosk::Node", Node::absoluteClass()},
        {"firstns::Twin", firstns::Twin::absoluteClass()},
        {"secondns::Twin", secondns::Twin::absoluteClass()},
        {"Twin", firstns::Twin::absoluteClass()},  // registered first
        {"RuntimeObject", RuntimeObject::absoluteClass()},
        {"node", nullptr},
        {"mosk::Node", nullptr},
    };
    for (const Row& row : rows) EXPECT_EQ(RuntimeClass::findClass(row.name), row.expected) << row.name;
}

TEST(MenuObjectModel, RegistryIsSortedByShortNameAndWalksByBase) {
    int objects = 0;
    std::string previous;
    // A null base puts no limit on the walk, so it passes through the whole registry.
    for (RuntimeClass* c = RuntimeClass::firstClass(nullptr); c != nullptr; c = RuntimeClass::nextClass(c, nullptr)) {
        // Less or equal, since the two Twin classes stand next to each other with the same short
        // name. The empty start value sorts before any name.
        EXPECT_LE(std::strcmp(previous.c_str(), c->name()), 0) << c->fullName();
        previous = c->name();
        EXPECT_TRUE(RuntimeClass::isClass(c));
    }
    for (RuntimeClass* c = RuntimeClass::firstClass(Object::absoluteClass()); c != nullptr;
         c = RuntimeClass::nextClass(c, Object::absoluteClass())) {
        EXPECT_TRUE(c->is("vosk::mosk::Object")) << c->fullName();
        ++objects;
    }
    // A lower bound, so that new classes don't break the test: Node, the two Twins and
    // StubbornObject already make four.
    EXPECT_GE(objects, 4);
    int local = 0;
    EXPECT_FALSE(RuntimeClass::isClass(&local));
    EXPECT_EQ(std::string(Node::absoluteClass()->name()), "Node");
    EXPECT_EQ(std::string(RuntimeObject::absoluteClass()->name()), "RuntimeObject");
}

TEST(MenuObjectModel, IsAndClassCastFollowTheClassChain) {
    RuntimeClass* node = Node::absoluteClass();
    RuntimeClass* object = Object::absoluteClass();
    // A null class counts as a base of any class, in line with the unfiltered walk of the
    // registry. The cast picks the overload that takes a class over the one that takes a name.
    EXPECT_TRUE(node->is(static_cast<RuntimeClass*>(nullptr)));
    EXPECT_TRUE(node->is(node));
    EXPECT_TRUE(node->is(object));
    EXPECT_FALSE(object->is(node));
    EXPECT_TRUE(node->is("vosk::mosk::Object"));
    EXPECT_FALSE(node->is("Object"));  // full names only
    EXPECT_EQ(node->parentClass(), object);
    EXPECT_EQ(object->parentClass(), RuntimeObject::absoluteClass());
    EXPECT_EQ(RuntimeObject::absoluteClass()->parentClass(), nullptr);
    EXPECT_EQ(node->classInstanceSize(), static_cast<int>(sizeof(Node)));

    Node aNode;
    Object anObject;
    // The static type is Object but the instance is a Node: the cast must go by the actual class,
    // and so it succeeds here and fails for anObject.
    Object* asObject = &aNode;
    EXPECT_EQ(classCast<Node>(asObject), &aNode);
    EXPECT_EQ(classCast<Node>(&anObject), nullptr);
    EXPECT_EQ(classCast<Node>(static_cast<Object*>(nullptr)), nullptr);
    EXPECT_EQ(classCast<Object>(&aNode), &aNode);
}

TEST(MenuObjectModel, CreateAndDestroyCountLiveInstances) {
    RuntimeClass* node = Node::absoluteClass();
    // Counts are compared with their values on entry, as objects from elsewhere may be alive.
    const int before = node->classInstanceCount();
    const int totalBefore = RuntimeClass::totalClassInstanceCount();
    RuntimeObject* made = nullptr;
    ASSERT_TRUE(RuntimeObject::create(made, node));
    EXPECT_EQ(made->actualClass(), node);
    EXPECT_EQ(node->classInstanceCount(), before + 1);
    EXPECT_EQ(RuntimeClass::totalClassInstanceCount(), totalBefore + 1);
    EXPECT_TRUE(RuntimeObject::destroy(made));
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(node->classInstanceCount(), before);
    // The pointer is null after the destroy above; destroying null succeeds and changes nothing.
    EXPECT_TRUE(RuntimeObject::destroy(made));  // null

    EXPECT_FALSE(RuntimeObject::create(made, nullptr));
    EXPECT_EQ(made, nullptr);

    // Object::create takes only classes of the Object family.
    menutest::PictureSystem system;
    Object* object = nullptr;
    // The stream class is registered but does not derive from Object, so nothing is made and the
    // pointer stays null.
    EXPECT_FALSE(Object::create(system, object, IStream::absoluteClass()));
    EXPECT_EQ(object, nullptr);
    ASSERT_TRUE(Object::create(system, object, node));
    EXPECT_EQ(node->classInstanceCount(), before + 1);
    EXPECT_TRUE(Object::clear(system, object));  // unnamed: cleared and destroyed
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(node->classInstanceCount(), before);
}

TEST(MenuObjectModel, RefusedDestroyKeepsTheObjectAndItsCount) {
    RuntimeClass* cls = StubbornObject::absoluteClass();
    RuntimeObject* made = nullptr;
    ASSERT_TRUE(RuntimeObject::create(made, cls));
    // A second pointer is needed because destroy() nulls the reference it is given even when the
    // object refuses; without it the live object could not be reached again.
    auto* stubborn = static_cast<StubbornObject*>(made);
    RuntimeObject* reference = made;
    EXPECT_FALSE(RuntimeObject::destroy(reference));
    EXPECT_EQ(reference, nullptr);
    // Absolute counts work here because this test alone creates instances of the class and brings
    // the count back to 0.
    EXPECT_EQ(cls->classInstanceCount(), 1);
    stubborn->keep = false;  // still alive: ASan would report a use after free
    reference = stubborn;
    EXPECT_TRUE(RuntimeObject::destroy(reference));
    EXPECT_EQ(cls->classInstanceCount(), 0);

    // An object the system's onCreate refuses is neither taken nor counted.
    menutest::PictureSystem system;
    StubbornObject refusing;
    refusing.accept = false;
    Object* out = nullptr;
    // This form of create takes an existing instance instead of a class. After the refusal the
    // same instance can be offered again, and the output then points to it, not to a copy.
    EXPECT_FALSE(Object::create(system, out, &refusing));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(cls->classInstanceCount(), 0);
    refusing.accept = true;
    EXPECT_TRUE(Object::create(system, out, &refusing));
    EXPECT_EQ(out, &refusing);
    EXPECT_EQ(cls->classInstanceCount(), 1);
    cls->decreaseClassInstance();  // it lives on the stack: taken back by hand
}

TEST(MenuMemory, StringHelpers) {
    // The narrow and wide forms differ on empty text: this one returns an allocated empty string,
    // the wide one returns null.
    char* empty = Memory::stringDuplicate("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);
    Memory::stringDelete(empty);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(Memory::stringDuplicate(nullptr), nullptr);
    EXPECT_EQ(Memory::wstringDuplicate(u""), nullptr);
    EXPECT_EQ(Memory::wstringDuplicate(nullptr), nullptr);
    char16_t* wide = Memory::wstringDuplicate(u"ab\u00e9");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(Memory::wstringLength(wide), 3);
    char narrow[8];
    // Each 16-bit unit becomes one byte, so the accented letter ends up as the single byte 0xe9
    // and not as a UTF-8 pair.
    Memory::stringCopy(narrow, wide);
    EXPECT_STREQ(narrow, "ab\xe9");
    char16_t widened[8];
    // The escape ends at the z, which is no hex digit, so the text is two characters long.
    Memory::stringCopy(widened, "\xe9z");
    EXPECT_EQ(widened[0], 0xe9);  // a byte taken as unsigned
    Memory::wstringDelete(wide);

    char text[] = "a.b.c";
    // The new character comes before the old one, and the result is the number of replacements.
    // The text is an array, not a literal, because it is changed in place.
    EXPECT_EQ(Memory::stringCharReplace(text, '/', '.'), 2);
    EXPECT_STREQ(text, "a/b/c");
    EXPECT_EQ(Memory::stringCharReplace(nullptr, '/', '.'), 0);
    // Parsing stops at the first character that can't belong to the number, so the x is ignored;
    // text with no number at all gives 0.
    EXPECT_FLOAT_EQ(Memory::wstringToFloat(u"-1.5e2x"), -150.0f);
    EXPECT_EQ(Memory::stringToFloat("word"), 0.0f);
}

TEST(MenuMemory, FloatToStringTruncates) {
    struct Row {
        float value;
        int decimals;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Digits are cut, not rounded: 0.999 with one decimal gives 0.9 where rounding gives 1.0. The
    // minus sign survives a whole part of zero, and no point is written for zero decimals.
    const Row rows[] = {
        {-2.5f, 2, "-2.50"},
        {0.999f, 1, "0.9"},
        {3.0f, 0, "3"},
        {0.0f, 2, "0.00"},
        {-0.25f, 1, "-0.2"},
        {1e20f, 0, "100000002004087734272"},  // beyond an int: every digit of the float
        {inf, 2, "inf"},
        {-inf, 2, "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), 2, "nan"},
    };
    for (const Row& row : rows) {
        char out[64];
        Memory::floatToString(row.value, row.decimals, out);
        EXPECT_STREQ(out, row.text) << row.value << " with " << row.decimals;
    }
}

TEST(MenuGeometry, ClipToCutsToTheOverlap) {
    struct Row {
        Rectangle a, b;
        bool overlaps;
        Rectangle result;
    };
    // The third row: the second rectangle runs from y 3 to 23 and the first ends at 10, so a
    // height of 7 is left. Touching edges count as an overlap of zero width, and without overlap
    // the rectangle keeps its values.
    const Row rows[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, true, {10, 0, 0, 5}},  // touching edges
        {{0, 0, 10, 10}, {11, 0, 5, 5}, false, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {2, 3, 4, 20}, true, {2, 3, 4, 7}},
        {{5, 5, 2, 2}, {0, 0, 10, 10}, true, {5, 5, 2, 2}},
        {{0, 20, 10, 10}, {0, 0, 10, 10}, false, {0, 20, 10, 10}},
    };
    for (const Row& row : rows) {
        // clipTo() changes the rectangle it is called on, so it works on a copy of the row.
        Rectangle r = row.a;
        EXPECT_EQ(r.clipTo(row.b), row.overlaps);
        EXPECT_FLOAT_EQ(r.position.x, row.result.position.x);
        EXPECT_FLOAT_EQ(r.position.y, row.result.position.y);
        EXPECT_FLOAT_EQ(r.size.x, row.result.size.x);
        EXPECT_FLOAT_EQ(r.size.y, row.result.size.y);
    }
}

TEST(MenuGeometry, PaintDataTransformsAndBlendNames) {
    PaintData quad;
    // Clockwise from the top left, in the order of the vertex indices. The red of each vertex is
    // set to its index, so the flips below can be followed by colour.
    const float corners[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        quad.vertices[i].position = Coordinate3(corners[i][0], corners[i][1], 5);
        quad.vertices[i].color = Color(static_cast<float>(i), 0, 0, 1);
    }
    PaintData turned = quad;
    // The cosine of a float quarter turn is not exactly zero, so the turned corner is compared
    // with a tolerance. The depth must stay at 5.
    turned.rotateZ(Coordinate2(0, 0), static_cast<float>(M_PI / 2));
    EXPECT_NEAR(turned.vertices[PaintData::TopRight].position.x, 0, 1e-6);  // (2,0) -> (0,-2)
    EXPECT_NEAR(turned.vertices[PaintData::TopRight].position.y, -2, 1e-6);
    EXPECT_FLOAT_EQ(turned.vertices[PaintData::TopRight].position.z, 5);

    PaintData stretched = quad;
    // The amounts are added on each side, not multiplied: x from 0 to 2 becomes -1 to 3, and y
    // from 0 to 1 becomes -2 to 3.
    stretched.stretchZ(Coordinate2(1, 2));
    EXPECT_FLOAT_EQ(stretched.vertices[PaintData::TopLeft].position.x, -1);
    EXPECT_FLOAT_EQ(stretched.vertices[PaintData::TopLeft].position.y, -2);
    EXPECT_FLOAT_EQ(stretched.vertices[PaintData::BottomRight].position.x, 3);
    EXPECT_FLOAT_EQ(stretched.vertices[PaintData::BottomRight].position.y, 3);

    PaintData flipped = quad;
    // Whole vertices change places, position and colour together: the top left takes over the old
    // top right, with x 2 and red 1.
    flipped.flipHorizontal();
    EXPECT_FLOAT_EQ(flipped.vertices[PaintData::TopLeft].position.x, 2);
    EXPECT_FLOAT_EQ(flipped.vertices[PaintData::TopLeft].color.red, 1);
    EXPECT_FLOAT_EQ(flipped.vertices[PaintData::BottomLeft].color.red, 2);
    // Starts again from the untouched quad, or the vertical flip would come on top of the
    // horizontal one.
    flipped = quad;
    flipped.flipVertical();
    EXPECT_FLOAT_EQ(flipped.vertices[PaintData::TopLeft].color.red, 3);
    EXPECT_FLOAT_EQ(flipped.vertices[PaintData::TopRight].color.red, 2);

    Coordinate3 centre;
    quad.averageCoordinate(centre);
    EXPECT_FLOAT_EQ(centre.x, 1);
    EXPECT_FLOAT_EQ(centre.y, 0.5f);

    Vertex mid;
    // A quarter of the way from vertex 0 to vertex 2: x goes from 0 to 2 and gives 0.5, and red,
    // also from 0 to 2, gives 0.5 as well.
    mid.calculateClip(quad.vertices[0], quad.vertices[2], 0.25f);
    EXPECT_FLOAT_EQ(mid.position.x, 0.5f);
    EXPECT_FLOAT_EQ(mid.color.red, 0.5f);

    // Both ends of the range are covered: 0 and 11 have names, while -1 and 12 lie just outside
    // and must give null.
    const std::pair<int, const char*> names[] = {
        {0, "ERROR"}, {1, "Zero"}, {7, "Source alpha"}, {11, "Source alpha saturate"}, {12, nullptr}, {-1, nullptr}};
    for (const auto& [value, name] : names) {
        const char* got = PaintData::blendFuncName(value);
        if (name == nullptr) {
            EXPECT_EQ(got, nullptr) << value;
        } else {
            EXPECT_STREQ(got, name) << value;
        }
    }
}

}  // namespace
