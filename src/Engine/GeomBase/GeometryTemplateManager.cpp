/*
 * Keeps geometry templates in a map keyed by name and follows one active template, which
 * registering or creating moves to the newest one. Looking a template up by name also marks it as
 * used, and a name holding a colon can build its template on the first request. The used flag
 * later decides what the list of used templates reports, while the working-file records take raw
 * template pointers purely as lookup keys. Instances made ahead of time sit in a separate list
 * that holds a reference to each.
 */
#include "Engine/GeomBase/GeometryTemplateManager.h"

#include <sstream>

#include "Engine/Geom/Module/GeomText.h"
#include "Engine/Io/Stream.h"
#include "engine/console/Console.h"

namespace vosk::zarn::geom {

namespace {
const std::string kNoWorkingFile;
}

GeometryTemplateManager::~GeometryTemplateManager() {
    // Instances first: some do not count the template they were made from.
    releasePreCreateInstances();
    // mActive is a raw pointer with a counted reference behind it, so it has to be dropped by
    // hand; no member destructor would do it.
    setActive(nullptr);
    mTemplates.clear();
}

IBase* GeometryTemplateManager::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<GeometryTemplateManager>(iid, outer);
}

// The casts choose which base the returned pointer refers to, and IBase is reached through
// IGeometryTemplateManager. No reference is added for the caller.
IBase* GeometryTemplateManager::queryInterface(uint32_t iid) const {
    auto* self = const_cast<GeometryTemplateManager*>(this);
    if (iid == IID_IBase || iid == IID_IGeometryTemplateManager) return static_cast<IGeometryTemplateManager*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    return nullptr;
}

void GeometryTemplateManager::addTemplate(IGeometryTemplate* geometryTemplate, const std::string& name) {
    if (geometryTemplate == nullptr) return;
    // Indexing makes an empty entry for a new name, so a null entry here means that nothing is
    // being replaced.
    TemplatePtr& entry = mTemplates[name];
    // A replaced template's record goes with it, so that no later template at its address inherits it.
    if (entry && entry.get() != geometryTemplate) mWorkingFiles.erase(entry.get());
    // The count goes up before the assignment lets go of the old entry, so adding the same
    // template again under its name cannot destroy it in between.
    geometryTemplate->addRef();
    entry = TemplatePtr(geometryTemplate);
    geometryTemplate->setName(name);
    setActive(geometryTemplate);
}

IGeometryTemplate* GeometryTemplateManager::createTemplate(uint32_t classId, const std::string& name) {
    TemplatePtr created;
    // A taken name is refused here, where addTemplate would replace the entry, and the test stops
    // before an object is built. Either failure leaves no template active, so getActive then
    // answers null.
    if (mTemplates.count(name) != 0 || !created.create(classId)) {
        setActive(nullptr);
        return nullptr;
    }
    IGeometryTemplate* geometryTemplate = created.get();
    mTemplates.emplace(name, created);
    geometryTemplate->m_used = false;
    geometryTemplate->setName(name);
    setActive(geometryTemplate);
    if (io::mainConsole != nullptr) {
        const std::string& file = io::mainConsole->getWorkingFile();
        // With an empty working file no record is made, and getWorkingFolderAndFile answers the
        // empty string for this template.
        if (!file.empty()) mWorkingFiles.emplace(geometryTemplate, file);
    }
    return geometryTemplate;
}

IGeometryTemplate* GeometryTemplateManager::createTemplate(const std::string& className, const std::string& name) {
    // An unknown class name returns before the overload below is reached, so the active template
    // stays as it was, unlike a failure inside that overload.
    uint32_t classId = 0;
    if (classManager == nullptr || !classManager->getClassID("vosk.zarn.geom.GeometryTemplate." + className, classId))
        return nullptr;
    return createTemplate(classId, name);
}

IGeometryTemplate* GeometryTemplateManager::getTemplate(const std::string& name) {
    auto found = mTemplates.find(name);
    if (found != mTemplates.end()) {
        markUsed(found->second.get());
        return found->second.get();
    }
    // Only the first colon splits the name. For "a:b:c" the class part is "a", init receives
    // "b:c", and the template is stored under the full "a:b:c", so a later request finds it in the
    // map.
    const size_t colon = name.find(':');
    if (colon == std::string::npos) return nullptr;
    IGeometryTemplate* geometryTemplate = createTemplate(name.substr(0, colon), name);
    if (geometryTemplate == nullptr) return nullptr;
    auto* init = static_cast<IStringInit*>(geometryTemplate->queryInterface(IID_IStringInit));
    if (init == nullptr || !init->init(name.substr(colon + 1))) return nullptr;
    markUsed(geometryTemplate);
    return geometryTemplate;
}

void GeometryTemplateManager::markUsed(IGeometryTemplate* geometryTemplate) {
    if (geometryTemplate != nullptr) geometryTemplate->m_used = true;
}

void GeometryTemplateManager::setActive(IGeometryTemplate* geometryTemplate) {
    // The new template is counted before the old one is released, so activating the already active
    // template cannot drop its last reference. The release comes after mActive has moved on, so
    // nothing run by it sees the outgoing template as active.
    if (geometryTemplate != nullptr) geometryTemplate->addRef();
    IGeometryTemplate* previous = mActive;
    mActive = geometryTemplate;
    if (previous != nullptr) previous->release();
}

void GeometryTemplateManager::deleteAll() {
    // The active template has a count of its own, so emptying the map alone would not free it.
    setActive(nullptr);
    mTemplates.clear();
    mWorkingFiles.clear();
}

// The result refers to one shared list that is refilled in name order on each call, so a caller
// must copy it to keep it past the next call. Its pointers carry no references.
const std::vector<IGeometryTemplate*>& GeometryTemplateManager::getAllUsedTemplates() const {
    mUsedTemplates.clear();
    for (const auto& [name, geometryTemplate] : mTemplates)
        if (geometryTemplate->m_used) mUsedTemplates.push_back(geometryTemplate.get());
    return mUsedTemplates;
}

const std::string& GeometryTemplateManager::getWorkingFolderAndFile(IGeometryTemplate* geometryTemplate) const {
    auto found = mWorkingFiles.find(geometryTemplate);
    // The result is a reference, so the fallback has to be an object that outlives the call, not a
    // temporary string.
    return found != mWorkingFiles.end() ? found->second : kNoWorkingFile;
}

void GeometryTemplateManager::preCreateInstances() {
    // The list holds the reference each new instance comes with.
    for (const auto& [name, geometryTemplate] : mTemplates) {
        // Instances are appended, so calling this again without a release in between adds a second
        // set.
        IGeometry* instance = geometryTemplate->createGeometry();
        if (instance != nullptr) mPreCreated.push_back(instance);
    }
}

void GeometryTemplateManager::releasePreCreateInstances() {
    // Emptied as it is released, so a second call releases nothing twice.
    std::vector<IGeometry*> instances;
    instances.swap(mPreCreated);
    for (IGeometry* instance : instances) instance->release();
}

bool GeometryTemplateManager::makeScript(io::IStream* stream) {
    if (stream == nullptr) return false;
    for (const auto& [name, geometryTemplate] : mTemplates) {
        // Saving is optional for a template: one without the interface gets its header and a note,
        // and the loop goes on. False comes back just for a null stream.
        auto* saveable = static_cast<io::IConsoleSaveable*>(geometryTemplate->queryInterface(io::IID_IConsoleSaveable));
        std::ostringstream text;
        text << "rem\nrem *** " << geometryTemplate.get() << " ***\nrem\n";
        if (saveable == nullptr) text << "rem Geometry template doesn't support saving to console!\n";
        const std::string bytes = text.str();
        stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (saveable != nullptr) saveable->makeScript(stream);
    }
    return true;
}

}  // namespace vosk::zarn::geom
