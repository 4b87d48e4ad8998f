#pragma once
// The modes that act on one click or one call: delete the object under the pointer, delete a child
// from the world and from its parent's template, create an object of the active template, link one
// object under another, and reload the active template's script with its placed objects.
#include <list>

#include "Engine/ToolObjectAssembler/Assembler/AssemblerModifiers.h"

namespace vosk::zarn::world {
class IObjectTemplate;
}

namespace vosk::zarn::tool {

// The delete modes: a press destroys what lies under the kept pointer position.
class PointerDeleteModifier : public PointerModifier {
public:
    void onMouseLeft(ObjectEditor2::MouseButtonArgument button, RandParameters& rand, Selection& selection,
                     rend::IRenderView* view) override;
    virtual void destroyObject(const Vec3& start, const Vec3& end, Selection& selection, rend::IRenderView* view) = 0;

protected:
    ~PointerDeleteModifier() = default;
};

class ExistenceModifier final : public PointerDeleteModifier {
public:
    const char* name() override { return "Delete"; }
    int hotKey() override { return 54; }

    // The object under the ray leaves the selection (every entry) and is destroyed.
    void destroyObject(const Vec3& start, const Vec3& end, Selection& selection, rend::IRenderView* view) override;
};

class DeleteChildModifier final : public PointerDeleteModifier {
public:
    const char* name() override { return "Delete node"; }
    int hotKey() override { return 53; }

    // The child under the ray: its entry in the parent's bundle template is removed, then it leaves
    // the selection and is destroyed. A root object is left alone.
    void destroyObject(const Vec3& start, const Vec3& end, Selection& selection, rend::IRenderView* view) override;
};

class CreationModifier final : public QuietModifier {
public:
    const char* name() override { return "Create"; }
    int hotKey() override { return 53; }

    // An object of the active template placed at the position (raised by its mesh's reach below
    // its origin when dropped to the ground), flagged as placed by the editor, initialised and,
    // when the record asks, randomised; it becomes the selection.
    void createObject(const Vec3& position, Selection& selection, RandParameters& rand, bool dropToGround);
    // The templates used, most recent first, each once.
    const std::list<const world::IObjectTemplate*>& recentTemplates() const { return mRecent; }

private:
    std::list<const world::IObjectTemplate*> mRecent;
};

class LinkModifier final : public QuietModifier {
public:
    void create() override { reset(); }
    void destroy() override { mBlocks.release(); }
    void reset() override { mChild = mParent = nullptr; }
    const char* name() override { return "Link"; }
    int hotKey() override { return 57; }

    void pick(world::IObject* child, world::IObject* parent) {
        mChild = child;
        mParent = parent;
    }
    // The child pick becomes a child of the parent pick, keeping its place in the world.
    void createParentChildLink();
    world::IObject* childPick() const { return mChild; }
    world::IObject* parentPick() const { return mParent; }

private:
    VertexBlocks<2> mBlocks;
    world::IObject* mChild = nullptr;
    world::IObject* mParent = nullptr;
};

class ReloadModifier final : public PointerModifier {
public:
    void onMouseLeft(ObjectEditor2::MouseButtonArgument button, RandParameters&, Selection& selection,
                     rend::IRenderView*) override {
        if (button.pressed != 0) selection.clear();
    }
    const char* name() override { return "Reload"; }
    int hotKey() override { return 51; }

    // For an active template kept in a file of its own: its placed objects are destroyed, the
    // template is deleted and its script "Object/<name>.con" is run again, and objects of the new
    // active template are made at the old positions. A name that the console would not read back
    // as one word is refused with a warning, and nothing changes.
    void reloadTemplateFile2();
};

}  // namespace vosk::zarn::tool
