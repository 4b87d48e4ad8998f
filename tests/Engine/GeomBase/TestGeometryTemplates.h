/*
 * Supplies the class manager with two template kinds whose whole life can be observed. Once
 * registered, a kind is created through its static create function, and its createGeometry makes
 * instances that hold a reference back to their template. Constructors raise the shared counters
 * and destructors lower them, so a leaked reference shows as a count that does not return to its
 * earlier value. The counters belong to the process, not to one test, so their values carry over
 * from test to test.
 */
#pragma once
// Two geometry template classes for the manager and module tests, registered under the kind names
// "TestMesh" (initialised from text, writes its own script lines) and "TestShape" (neither), with
// counters of the templates and instances alive.
#include <string>

#include "Engine/Core/ClassManager.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Io/Stream.h"

namespace korrin_test {

using namespace vosk::zarn;
using namespace vosk::zarn::geom;

inline constexpr uint32_t CID_TestMesh = 0x7E570001;
inline constexpr uint32_t CID_TestShape = 0x7E570002;

struct GeometryCounters {
    static inline int templates = 0;
    static inline int instances = 0;
    // Never lowered, unlike the two counts above, so it still tells of a mesh that was created and
    // has already been destroyed.
    static inline int meshesCreated = 0;
};

class TestGeometry final : public IGeometry, public RefCounted {
public:
    // The reference taken here keeps the template alive as long as the geometry, even if everyone
    // else has released it; the destructor gives it back.
    explicit TestGeometry(IGeometryTemplate* from) : mTemplate(from) {
        mTemplate->addRef();
        ++GeometryCounters::instances;
    }
    ~TestGeometry() override {
        mTemplate->release();
        --GeometryCounters::instances;
    }
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        return iid == IID_IBase || iid == IID_IGeometry ? const_cast<TestGeometry*>(this) : nullptr;
    }
    void draw(rend::IRenderView*, IRenderContext*) override {}
    int32_t getSortMode() override { return 0; }
    bool isSupported(IRenderContext*) override { return true; }
    IGeometryTemplate* getTemplate() override { return mTemplate; }
    LocalBoundingBox& getBoundingBox() override { return mBox; }
    float getRadius() override { return 0; }
    void setTransformation(const Mat4&) override {}
    void setIntensity(float, float) override {}

private:
    IGeometryTemplate* mTemplate;
    LocalBoundingBox mBox;
};

// The class id is a template parameter, so both kinds share this code and still answer getClassID
// differently.
template <uint32_t ClassId>
class TestTemplateBase : public IGeometryTemplate, public RefCounted {
public:
    TestTemplateBase() { ++GeometryCounters::templates; }
    ~TestTemplateBase() override { --GeometryCounters::templates; }
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        auto* self = const_cast<TestTemplateBase*>(this);
        if (iid == IID_IBase || iid == IID_IPersist || iid == IID_IGeometryTemplate)
            return static_cast<IGeometryTemplate*>(self);
        return nullptr;
    }
    uint32_t getClassID() const override { return ClassId; }
    void setName(const std::string& name) override { mName = name; }
    const std::string& getName() const override { return mName; }
    // The new geometry carries its creating reference, which passes to the caller.
    IGeometry* createGeometry() override { return new TestGeometry(this); }

private:
    std::string mName;
};

// Adds no interface to the base, so a query for IStringInit or IConsoleSaveable returns null; this
// covers kinds without text or script support.
class TestShape final : public TestTemplateBase<CID_TestShape> {
public:
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<TestShape>(iid, outer); }
};

class TestMesh final : public TestTemplateBase<CID_TestMesh>, public IStringInit, public io::IConsoleSaveable {
public:
    TestMesh() { ++GeometryCounters::meshesCreated; }
    static IBase* create(uint32_t iid, IBase* outer) { return createInstanceOf<TestMesh>(iid, outer); }
    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override {
        // Each added interface is returned through its own base, so the pointer handed back fits
        // the interface that was asked for. Other ids go on to the base class.
        auto* self = const_cast<TestMesh*>(this);
        if (iid == IID_IStringInit) return static_cast<IStringInit*>(self);
        if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
        return TestTemplateBase::queryInterface(iid);
    }
    // "bad" cannot be loaded.
    bool init(const std::string& text) override {
        // The text is kept before it is judged, so a refused "bad" can be read back as well.
        initText = text;
        return text != "bad";
    }
    bool makeScript(io::IStream* stream) override {
        // A template named "oak" writes "GeometryTemplate.create TestMesh oak" and a line break.
        const std::string line = "GeometryTemplate.create TestMesh " + getName() + "\n";
        stream->write(line.data(), static_cast<uint32_t>(line.size()));
        return true;
    }
    std::string initText;
};

class TestGeometryModule final : public ModuleBase {
public:
    void getClassList(std::vector<ClassRegInfo>& classes) override {
        classes.push_back({CID_TestMesh, "vosk.zarn.geom.GeometryTemplate.TestMesh", &TestMesh::create});
        classes.push_back({CID_TestShape, "vosk.zarn.geom.GeometryTemplate.TestShape", &TestShape::create});
    }
};

// Registers the two test kinds with the class manager once per process.
inline void registerTestGeometryKinds() {
    // A static local runs its initialiser a single time, so any number of tests may call this
    // function without registering the kinds twice.
    static bool done = [] {
        auto* module = new TestGeometryModule();
        classManager->registerServer(module);
        // Gives up the reference from new; from here on this function no longer keeps the module
        // alive.
        module->release();
        return true;
    }();
    (void)done;
}

}  // namespace korrin_test
