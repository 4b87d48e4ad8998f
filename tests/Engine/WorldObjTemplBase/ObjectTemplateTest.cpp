// The template base class: its members, flags, components, pre-caching and script lines.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "TemplateTestKinds.h"

using namespace korrin_test;

namespace {

// A component that counts its references.
class Counted : public IBase, public RefCounted {
public:
    VOSK_IMPLEMENT_REFCOUNT
    explicit Counted(bool* destroyed = nullptr) : mDestroyed(destroyed) {}
    // Reports the deletion through the caller's flag, so a test can see that the last release
    // destroyed the object without touching freed memory.
    ~Counted() override {
        if (mDestroyed) *mDestroyed = true;
    }
    // Answers its base id and 777, an id made up for these tests, so a query for 778 shows what a
    // component without the interface gives. The pointer goes out without an added reference.
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == 777 ? const_cast<Counted*>(this) : nullptr;
    }
    bool* mDestroyed;
};

// Writes the template's script to a memory stream and returns it as a string. The text is copied
// by pointer and size before the release, because the buffer belongs to the stream.
std::string scriptOf(ObjectTemplate& t) {
    auto* stream = new io::MemStream();
    EXPECT_TRUE(t.makeScript(static_cast<io::IMemStream*>(stream)));
    std::string text(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    stream->release();
    return text;
}

TEST(ObjectTemplateTest, NewTemplateAndItsFlagWord) {
    CrateTemplate t;
    EXPECT_EQ(t.getId(), 0u);
    EXPECT_EQ(t.getFlags(), 0u);
    EXPECT_EQ(t.getCullRadiusScale(), 1.0f);
    EXPECT_EQ(t.getName(), "");
    EXPECT_EQ(t.getNetworkableInfo(), "");

    // Each row gives the word before the call, the two arguments and the word after. In the first
    // row 6 sets bits 2 and 4, then clearing 2 leaves 4, so clearing wins over setting.
    const struct {
        uint32_t before, set, clear, after;
    } cases[] = {
        {0, 6, 2, 4},                    // a bit named in both ends up clear
        {0x55, 0, 0, 0x55},              // nothing changes
        {0x80000001, 0, 1, 0x80000000},  // bits without meaning are kept
        {32, 64, 0, 96},
    };
    for (const auto& c : cases) {
        // One template serves all rows, so its word is emptied first; otherwise bits kept from the
        // row before would leak into this one.
        t.updateFlags(0, 0xFFFFFFFFu);
        t.updateFlags(c.before, 0);
        t.updateFlags(c.set, c.clear);
        EXPECT_EQ(t.getFlags(), c.after) << c.before << " " << c.set << " " << c.clear;
    }
}

TEST(ObjectTemplateTest, InterfacesAndImplementationsOfAKind) {
    CrateTemplate crate;
    // The casts matter because a base inside an object with several bases can have its own
    // address, and the answer must be the pointer of the interface asked for.
    EXPECT_EQ(crate.queryInterface(IID_IObjectTemplate), static_cast<IObjectTemplate*>(&crate));
    EXPECT_EQ(crate.queryInterface(IID_IBase), static_cast<IObjectTemplate*>(&crate));
    EXPECT_EQ(crate.queryInterface(io::IID_IConsoleSaveable), static_cast<io::IConsoleSaveable*>(&crate));
    EXPECT_EQ(crate.queryInterface(50021), nullptr);
    // An implementation query succeeds for the class's own id and for that of its base, but not
    // for a sibling kind.
    EXPECT_EQ(crate.queryImplementation(CID_ObjectTemplate), &crate);
    EXPECT_EQ(crate.queryImplementation(CID_SimpleObjectTemplate), &crate);
    EXPECT_EQ(crate.queryImplementation(CID_SpawnPointTemplate), nullptr);
    EXPECT_EQ(crate.getClassID(), CID_SimpleObjectTemplate);
}

TEST(ObjectTemplateTest, ComponentsHoldOneReferenceEach) {
    bool firstGone = false, secondGone = false;
    auto* first = new Counted(&firstGone);
    auto* second = new Counted(&secondGone);
    {
        CrateTemplate t;
        EXPECT_EQ(t.queryComponent(5, 777), nullptr);
        t.setComponent(5, first);
        // One reference is the test's own from creation, the other is the template's.
        EXPECT_EQ(first->refCount(), 2);
        EXPECT_EQ(t.queryComponent(5, 777), first);
        EXPECT_EQ(t.queryComponent(5, 778), nullptr);
        EXPECT_EQ(first->refCount(), 2);  // a query adds no reference

        // Replacing a component gives back the template's reference to the old one, which leaves
        // the test holding the last. The release below therefore destroys it.
        t.setComponent(5, second);
        EXPECT_EQ(first->refCount(), 1);
        first->release();
        EXPECT_TRUE(firstGone);

        t.setComponent(5, nullptr);
        EXPECT_EQ(t.queryComponent(5, 777), nullptr);
        EXPECT_EQ(second->refCount(), 1);
        // A component is left in place on purpose, so that the end of this scope exercises the
        // release in the template's destructor.
        t.setComponent(6, second);
        EXPECT_EQ(second->refCount(), 2);
    }
    // The template's destruction released its component.
    EXPECT_EQ(second->refCount(), 1);
    second->release();
    EXPECT_TRUE(secondGone);
}

TEST(ObjectTemplateTest, PreCacheMakesOneObjectOnceAndNoneForAUsedTemplate) {
    CrateTemplate t;
    // The counter is global and other tests may have raised it, so the checks compare against its
    // value at the start.
    const int made = gTestObjectsMade;
    t.preCache();
    EXPECT_EQ(gTestObjectsMade, made + 1);
    EXPECT_EQ(gLiveTestObjects, 0);  // initialised and destroyed again
    EXPECT_EQ(t.getFlags(), uint32_t(OTFTemplateHasBeenUsed));
    t.preCache();
    EXPECT_EQ(gTestObjectsMade, made + 1);

    CrateTemplate nothing;
    // When no object comes out of the attempt, the template is not marked as used.
    nothing.mMakesNothing = true;
    nothing.preCache();
    EXPECT_EQ(nothing.getFlags(), 0u);
}

class ObjectTemplateScriptTest : public ::testing::Test {
protected:
    ObjectTemplateScriptTest() {
        mManager.registerTemplateClass(CID_SimpleObjectTemplate, "SimpleObject");
        objectTemplateManager = &mManager;
    }
    // The body of a destructor runs before the members are destroyed, so the global pointer is
    // cleared while the manager it points to still exists.
    ~ObjectTemplateScriptTest() override { objectTemplateManager = nullptr; }
    ObjectTemplateManager mManager;
};

TEST_F(ObjectTemplateScriptTest, WritesTheCommonLines) {
    CrateTemplate crate;
    crate.setName("crate");
    crate.setNetworkableInfo("crateInfo");
    crate.updateFlags(OTFCreateNotInGrid | OTFIsNotSaveable, 0);
    EXPECT_EQ(scriptOf(crate),
              "ObjectTemplate.create SimpleObject crate\n"
              "ObjectTemplate.setNetworkableInfo crateInfo\n"
              "ObjectTemplate.createNotInGrid 1\n"
              "ObjectTemplate.isNotSaveable 1\n");

    // With all 32 bits set, five flag lines appear, in a fixed order; the remaining bits add no
    // text.
    crate.updateFlags(0xFFFFFFFFu, 0);
    EXPECT_EQ(scriptOf(crate),
              "ObjectTemplate.create SimpleObject crate\n"
              "ObjectTemplate.setNetworkableInfo crateInfo\n"
              "ObjectTemplate.saveInSeparateFile 1\n"
              "ObjectTemplate.createNotInGrid 1\n"
              "ObjectTemplate.createInvisible 1\n"
              "ObjectTemplate.createVisibleInEditor 1\n"
              "ObjectTemplate.isNotSaveable 1\n");

    // The used and pre-cache flags, the id, the scale and the components are not written.
    CrateTemplate plain;
    plain.setName("barrel");
    plain.setId(12);
    plain.setCullRadiusScale(3.0f);
    plain.updateFlags(OTFTemplateHasBeenUsed | OTFPreCacheObject, 0);
    EXPECT_EQ(scriptOf(plain), "ObjectTemplate.create SimpleObject barrel\n");

    // The fixture registers a name for the simple object class alone, so this kind falls back to
    // the placeholder name. The script is still written and makeScript still answers true.
    SpawnTemplate unregistered;
    unregistered.setName("spawn");
    EXPECT_EQ(scriptOf(unregistered), "ObjectTemplate.create UnknownTemplateClass spawn\n");
}

TEST_F(ObjectTemplateScriptTest, AShortWriteAnswersFalse) {
    CrateTemplate crate;
    crate.setName("crate");
    auto* stream = new io::MemStream();
    // The create line alone takes 41 bytes, so a limit of 20 makes the write fail.
    stream->setSizeLimit(20);
    EXPECT_FALSE(crate.makeScript(static_cast<io::IMemStream*>(stream)));
    EXPECT_EQ(stream->getSize(), 0u);  // one write: nothing is written in part
    stream->release();
    EXPECT_FALSE(crate.makeScript(nullptr));
}

}  // namespace
