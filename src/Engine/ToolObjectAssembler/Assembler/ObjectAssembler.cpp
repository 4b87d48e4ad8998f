/*
 * Owns the assembler's editing modes and writes a composite object's layout as template script
 * text. create() fills the mode list and picks the first as current; destroy() empties it again,
 * and nothing may use the current mode after that. Saving walks the object tree recursively and
 * touches none of the tool's own state.
 */
#include "Engine/ToolObjectAssembler/Assembler/ObjectAssembler.h"

#include <cstdio>
#include <sstream>

#include "Engine/Io/Stream.h"
#include "Engine/Tool/ToolMath.h"
#include "Engine/ToolObjectAssembler/Assembler/AssemblerModifiers.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplate.h"

namespace vosk::zarn::tool {

ObjectAssembler* objectAssembler = nullptr;

IBase* ObjectAssembler::create(uint32_t iid, IBase* outer) { return createInstanceOf<ObjectAssembler>(iid, outer); }

IBase* ObjectAssembler::queryInterface(uint32_t iid) const {
    // Both ids yield the ITool part of the object, which has RefCounted as a second base.
    if (iid == IID_IBase || iid == IID_ITool) return const_cast<ITool*>(static_cast<const ITool*>(this));
    return nullptr;
}

void ObjectAssembler::create() {
    mModifiers.push_back(makeModifier<SelectionModifier2>());
    mModifiers.push_back(makeModifier<RelativeRotationModifier>());
    mModifiers.push_back(makeModifier<RelativePositionModifier>());
    mModifiers.push_back(makeModifier<TestModifier>());
    // Preparation starts only once all four modes are in the list.
    for (const OwnedModifier& m : mModifiers) m.modifier->create();
    if (!mModifiers.empty()) mCurrent = mModifiers.front().modifier;
}

void ObjectAssembler::destroy() {
    for (const OwnedModifier& m : mModifiers) {
        m.modifier->destroy();
        // Each mode is freed by the function stored with it, after its own teardown. Clearing the
        // list makes a second call harmless, which matters because the destructor calls this as
        // well.
        m.free(m.modifier);
    }
    mModifiers.clear();
    mCurrent = nullptr;
}

void ObjectAssembler::addMousePos(float, float, ObjectEditor2::Modifier, rend::IRenderView*) {
    std::fprintf(stderr, "STUB: %s {%s:%d}.\n", "ObjectAssembler::addMousePos()",
                 "Engine/ToolObjectAssembler/ObjectAssembler", 379);
}

void ObjectAssembler::saveTemplateHierarchy(io::IStream* stream, world::ICompositeObject* object) {
    const world::IObjectTemplate* t = object->getTemplate();
    // Relative to the parent, so a child's lines hold its placement within the composite and not
    // in the world.
    const Mat4& m = object->getRelativeTransformation();
    const Vec3 angles = yawPitchRoll(m);
    std::ostringstream text;
    // An object without a template gets an empty name. Row 3 of the matrix is the translation: (1,
    // 0, 2.5) is written as 1/0/2.5. The stream's default format keeps six significant digits.
    text << "ObjectTemplate.addTemplate " << (t != nullptr ? t->getName() : std::string()) << "\n"
         << "ObjectTemplate.setPosition " << m(3, 0) << "/" << m(3, 1) << "/" << m(3, 2) << "\n"
         << "ObjectTemplate.setRotation " << angles.x << "/" << angles.y << "/" << angles.z << "\n";
    const std::string bytes = text.str();
    stream->write(bytes.data(), uint32_t(bytes.size()));
    for (world::IObject* child = object->getChild(); child != nullptr; child = child->getNextSibling()) {
        auto* composite = compositeOf(child);
        if (composite == nullptr) break;
        saveTemplateHierarchy(stream, composite);
    }
}

void ObjectAssembler::addModifiedTemplate(const std::string& name) {
    // A linear search keeps the names in the order of their first edit: A, B, A leaves A, B.
    for (const std::string& kept : mModifiedTemplates)
        if (kept == name) return;
    mModifiedTemplates.push_back(name);
}

}  // namespace vosk::zarn::tool
