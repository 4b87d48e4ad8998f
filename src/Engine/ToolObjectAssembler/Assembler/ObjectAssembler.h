#pragma once
// The object assembler: an editor tool for building a composite template out of placed child
// objects. Its modes select, rotate and move the children of a composite object; it keeps the
// names of the templates whose child layout was edited and writes a composite object's hierarchy
// as template script lines. Its frame and input operations do nothing on the server (no operator
// drives them). An owner calls create once before use and destroy before the last release.
#include <list>
#include <string>
#include <vector>

#include "Engine/ToolObject/ObjectRandomisation.h"
#include "Engine/ToolObjectAssembler/Assembler/StateModifier.h"
#include "Engine/ToolObjectAssembler/ITool.h"

namespace vosk::zarn::io {
class IStream;
}
namespace vosk::zarn::world {
class ICompositeObject;
}

namespace vosk::zarn::tool {

inline constexpr uint32_t CID_ObjectAssembler = 341801;

class ObjectAssembler final : public ITool, public RefCounted {
public:
    ObjectAssembler() = default;

    static IBase* create(uint32_t iid, IBase* outer);

    VOSK_IMPLEMENT_REFCOUNT
    IBase* queryInterface(uint32_t iid) const override;
    uint32_t getClassID() const override { return CID_ObjectAssembler; }

    void setOperator(world::IPlayer*) override {}
    void setActive(bool active) override { mActive = active; }
    void updateInput(float, io::GameInput&, io::PlayerInput&, rend::IRenderView*) override {}
    void update(float) override {}
    void draw(fx::IFont*, rend::IRenderView*) override {}

    // Makes the modes Select, Rotate, Move and Test, prepares each, and makes Select current.
    void create();
    // Tears each mode down and deletes it.
    void destroy();

    void addMousePos(float x, float y, ObjectEditor2::Modifier modifiers, rend::IRenderView* view);
    void addMouseLeft(bool, ObjectEditor2::Modifier, rend::IRenderView*) {}
    void addMouseRight(bool, ObjectEditor2::Modifier, rend::IRenderView*) {}
    void addKeyDown(unsigned, ObjectEditor2::Modifier, rend::IRenderView*) {}
    void addKeyUp(unsigned, ObjectEditor2::Modifier, rend::IRenderView*) {}

    // The object and then its children, depth first in sibling order: for each an
    // "ObjectTemplate.addTemplate", "ObjectTemplate.setPosition" and "ObjectTemplate.setRotation"
    // line from its relative transformation, in one write per object.
    void saveTemplateHierarchy(io::IStream* stream, world::ICompositeObject* object);
    void renderTemplateHierarchy(fx::IFont*, world::ICompositeObject*, unsigned&, unsigned, unsigned) {}
    // Keeps the name unless an equal one (case counts) is kept already.
    void addModifiedTemplate(const std::string& name);

    const std::list<std::string>& getModifiedTemplates() const { return mModifiedTemplates; }
    const std::vector<OwnedModifier>& getModifiers() const { return mModifiers; }
    StateModifier* getCurrentModifier() const { return mCurrent; }
    Selection& getSelection() { return mSelection; }
    RandParameters& getRandParameters() { return mRand; }
    bool isActive() const { return mActive; }

private:
    // An owner that never called destroy does not leak the modes.
    ~ObjectAssembler() override { destroy(); }

    Selection mSelection;
    std::list<std::string> mModifiedTemplates;
    std::vector<OwnedModifier> mModifiers;
    StateModifier* mCurrent = nullptr;
    bool mActive = false;
    RandParameters mRand;
};

// The assembler that the "objectAssembler" command works on; nothing on the server sets it, so the
// command is never active there.
extern ObjectAssembler* objectAssembler;

}  // namespace vosk::zarn::tool
