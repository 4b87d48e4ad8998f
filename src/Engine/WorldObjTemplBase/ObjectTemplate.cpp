/*
 * Supplies what the template kinds share: counted references to components filed by interface id,
 * the common interface answers, pre-caching and the opening lines of the script form. A component
 * lookup takes two steps, first to the entry under one id and then through that component's own
 * queryInterface. The script path builds a single string and passes it to writeScriptText, which
 * reports a short write as failure.
 */
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"

#include <string_view>

#include "Engine/Io/Stream.h"
#include "Engine/WorldObject/IObject.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"

namespace vosk::zarn::world {

ObjectTemplate::~ObjectTemplate() { mComponents.clear(); }

// The new component is referenced before the old one is released, so setting the component already
// held cannot drop its last reference in between.
void ObjectTemplate::ComponentRef::reset(IBase* component) {
    if (component != nullptr) component->addRef();
    IBase* old = mComponent;
    mComponent = component;
    if (old != nullptr) old->release();
}

IBase* ObjectTemplate::queryTemplateInterface(uint32_t iid) const {
    auto* self = const_cast<ObjectTemplate*>(this);
    if (iid == IID_IBase || iid == IID_IObjectTemplate) return static_cast<IObjectTemplate*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    return nullptr;
}

void* ObjectTemplate::queryImplementation(uint32_t classId) { return classId == CID_ObjectTemplate ? this : nullptr; }

// A null component releases the one held; queryComponent then treats the entry as absent.
void ObjectTemplate::setComponent(uint32_t iid, IBase* component) { mComponents[iid].reset(component); }

IBase* ObjectTemplate::queryComponent(uint32_t iid, uint32_t wantedIid) const {
    auto it = mComponents.find(iid);
    if (it == mComponents.end() || it->second.get() == nullptr) return nullptr;
    return it->second.get()->queryInterface(wantedIid);
}

void ObjectTemplate::preCache() const {
    if ((mFlags & OTFTemplateHasBeenUsed) != 0) return;
    IObject* object = createObject();
    if (object == nullptr) return;
    // Initialising the object marks this template used, so it is pre-cached at most once.
    object->init();
    object->destroy();
}

bool ObjectTemplate::makeScript(io::IStream* stream) {
    static const std::string unknownClass = "UnknownTemplateClass";
    // Without a manager, or for a class id it has no name for, the first line reads
    // "ObjectTemplate.create UnknownTemplateClass" followed by the template's name.
    const std::string& className = objectTemplateManager != nullptr
                                       ? objectTemplateManager->getClassNameFromTemplateClassID(getClassID())
                                       : unknownClass;
    // The text is made in one piece of room, without a string for each part of it.
    static constexpr std::string_view create = "ObjectTemplate.create ";
    static constexpr std::string_view networkable = "ObjectTemplate.setNetworkableInfo ";
    std::string text;
    text.reserve(create.size() + className.size() + mName.size() + networkable.size() + mNetworkableInfo.size() + 200);
    text.append(create).append(className).append(1, ' ').append(mName).append(1, '\n');
    if (!mNetworkableInfo.empty()) text.append(networkable).append(mNetworkableInfo).append(1, '\n');
    static const struct {
        uint32_t flag;
        const char* line;
    } flagLines[] = {
        {OTFSaveInSeparateFile, "ObjectTemplate.saveInSeparateFile 1\n"},
        {OTFCreateNotInGrid, "ObjectTemplate.createNotInGrid 1\n"},
        {OTFCreateInvisible, "ObjectTemplate.createInvisible 1\n"},
        {OTFCreateVisibleInEditor, "ObjectTemplate.createVisibleInEditor 1\n"},
        {OTFIsNotSaveable, "ObjectTemplate.isNotSaveable 1\n"},
    };
    // Lines follow the table's order, not the bit order: a template with OTFIsNotSaveable and
    // OTFCreateInvisible set gets createInvisible first, then isNotSaveable.
    for (const auto& f : flagLines)
        if ((mFlags & f.flag) != 0) text += f.line;
    return writeScriptText(stream, text);
}

bool writeScriptText(io::IStream* stream, std::string_view text) {
    if (text.empty()) return true;
    if (stream == nullptr) return false;
    const auto length = static_cast<uint32_t>(text.size());
    // A partial write counts as failure, but the bytes already taken stay in the stream.
    return stream->write(text.data(), length) == length;
}

}  // namespace vosk::zarn::world
