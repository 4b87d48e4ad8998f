/*
 * Files script-created templates in four managers built on one shared registry class. A create
 * call finds the name's slot, makes the object and passes both to the registry, which takes
 * ownership, makes the template active and notes the script being run. Outcomes go back to the
 * caller as text, and a duplicate name or a failed allocation leaves no template active. The
 * active pointer, the file map and the kit type table borrow raw pointers from the name map, so a
 * reset has to empty them together. Templates take plug-ins from the plug-in manager, so those
 * must be registered first.
 */
#include "AI/Module/AITemplateManagers.h"

#include <new>
#include <string_view>

#include "AIKnowledge/Knowledge/AITemplates.h"
#include "AIUtils/AISingleton.h"
#include "Engine/Core/Debug.h"
#include "engine/console/Console.h"

namespace vosk::qv::ai {

namespace {

constexpr const char* kSingletonText = "Singleton can't be initialied more than one time";

// The script file the main console is running, "" for a typed line.
std::string workingFile() {
    // Having no main console gives the same empty answer as a typed line, so templates can be made
    // before a console exists; they just get no file entry.
    return zarn::io::mainConsole != nullptr ? zarn::io::mainConsole->getWorkingFile() : std::string();
}

// A new template held by a shared owner, or null after the allocation message.
template <class T, class... Args>
std::shared_ptr<T> makeTemplate(Args&&... args) {
    // The non-throwing form turns lack of memory for the object into null, which each create
    // reports as an error text. An exception thrown by T's own constructor still passes through.
    T* made = new (std::nothrow) T(std::forward<Args>(args)...);
    if (made == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return nullptr;
    }
    return std::shared_ptr<T>(made);
}

// The answer for a template made, written on the debug channel as well.
std::string announceMade(const char* kind, const std::string& name) {
    static constexpr std::string_view kMade = "' successfully created";
    std::string text;
    // Reserves the exact final length so the appends never reallocate; the 2 is the space and the
    // opening quote. For "AITemplate" and "Tank" that is 10 + 2 + 4 + 22 = 38 characters.
    text.reserve(std::char_traits<char>::length(kind) + 2 + name.size() + kMade.size());
    text.append(kind).append(" '").append(name).append(kMade);
    zarn::streamDebug() << text;
    return text;
}

}  // namespace

// ---- The registry -------------------------------------------------------------------------------

template <class T>
void TemplateRegistry<T>::add(Slot slot, const std::string& name, std::shared_ptr<T> made) {
    // The raw pointer has to be read before the move below, which leaves `made` empty. It stays
    // usable because the name map keeps the object alive.
    T* key = made.get();
    // The slot from slotOf is the lower bound of the name, so the insertion needs no second
    // search. The name must not be filed yet: the map would then keep its old entry, and `key`
    // would not be the registered template.
    mNames.emplace_hint(slot, name, std::move(made));
    mActive = name;
    mActiveTemplate = key;
    const std::string file = workingFile();
    // Only templates made while a script runs get an entry, so those from typed lines are absent
    // from both used-template listings.
    if (!file.empty()) mFiles[key] = file;
}

template <class T>
void TemplateRegistry<T>::setActive(const std::string& name) {
    // Name and pointer change together, since getActive trusts the name only while the pointer is
    // set.
    if (T* found = find(name)) {
        mActive = name;
        mActiveTemplate = found;
        return;
    }
    // The previous template is dropped rather than kept, so script lines after a mistyped name
    // cannot edit the wrong one.
    clearActive();
    zarn::streamWarning() << "Error: " << mWhat << " '" << name << "' doesn't exists";
}

template <class T>
void TemplateRegistry<T>::getAllUsedTemplates(std::list<T*>& templates) const {
    // The map's keys are addresses, so the order follows memory, not names. Casting const away is
    // legitimate because the registry owns the objects as non-const. Entries are appended to
    // whatever the list already holds.
    for (const auto& [made, file] : mFiles) templates.push_back(const_cast<T*>(made));
}

template <class T>
std::string TemplateRegistry<T>::getWorkingFileAndPath(const T* made, const char* path, int line,
                                                       const char* message) const {
    // Looks up by address alone and never dereferences `made`. A registered template that came
    // from a typed line has no entry either and also ends in the assertion and an empty string.
    auto templIt = mFiles.find(made);
    if (templIt != mFiles.end()) return templIt->second;
    reportAIAssertion(path, line, "templIt != m_template2FileMap.end()", message);
    return std::string();
}

template <class T>
void TemplateRegistry<T>::reset() {
    // All three go together: the active pointer and the file map's keys are bare addresses of
    // objects that the name map releases. A file entry left behind could be matched to a later
    // template allocated at the same address.
    clearActive();
    mNames.clear();
    mFiles.clear();
}

// The member functions above are defined in this source file, not in the header, so other files
// link against these instantiations. A registry of a further type needs its own line here.
template class TemplateRegistry<AITemplate>;
template class TemplateRegistry<AITemplatePlugIn>;
template class TemplateRegistry<WeaponTemplate>;
template class TemplateRegistry<KitTemplate>;

// ---- AI templates -------------------------------------------------------------------------------

AITemplateManager::AITemplateManager() {
    registerSingleton(m_instance, this, "AI/AITemplateManager", 19, "m_instance == 0", kSingletonText);
}

AITemplateManager::~AITemplateManager() {
    // The qualified call names this class's own reset; an override in a derived class would not
    // run here, as that part is already destroyed.
    AITemplateManager::reset();
    // Only the registered instance clears the pointer, so destroying another object leaves the
    // registered one reachable.
    if (m_instance == this) m_instance = nullptr;
}

std::string AITemplateManager::create(const std::string& name) {
    bool filed = false;
    // The slot is found before anything is made, so a duplicate costs no allocation, and it is
    // reused by add below.
    const auto slot = mRegistry.slotOf(name, filed);
    if (filed) {
        const std::string text = "Template '" + name + "' already exists";
        reportAIAssertion("AI/AITemplateManager", 36, "0", text.c_str());
        zarn::streamError() << text;
        // After a refused duplicate nothing is active, not even the existing template of that
        // name: creating "A" twice and then adding a plug-in answers "Error: No active template".
        mRegistry.clearActive();
        return "Error: " + text;
    }
    std::shared_ptr<AITemplate> made = makeTemplate<AITemplate>(name);
    if (made == nullptr) {
        mRegistry.clearActive();
        return "Error: Template '" + name + "' could not be created";
    }
    mRegistry.add(slot, name, std::move(made));
    return announceMade("AITemplate", name);
}

std::string AITemplateManager::addPlugIn(const std::string& plugInName) {
    AITemplate* active = mRegistry.getActiveTemplate();
    if (active == nullptr) {
        zarn::streamWarning() << "No active template";
        return "Error: No active template";
    }
    // Asks for a shared owner, not a raw pointer, since the template is to keep the plug-in beyond
    // a reset of the plug-in registry. A missing plug-in manager is handled like an unknown name.
    std::shared_ptr<AITemplatePlugIn> plugIn =
        AITemplatePlugInManager::m_instance != nullptr
            ? AITemplatePlugInManager::m_instance->getSharedTemplatePlugIn(plugInName)
            : nullptr;
    // Unlike a failed create, this leaves the active template as it is, so the following script
    // lines still edit it.
    if (plugIn == nullptr) {
        const std::string text = "AITemplatePlugIn '" + plugInName + "' doesn't exist";
        reportAIAssertion("AI/AITemplateManager", 68, "0", text.c_str());
        zarn::streamWarning() << text;
        return text;
    }
    active->addPlugIn(std::move(plugIn));
    return "Successfully added plugin " + plugInName;
}

std::string AITemplateManager::getWorkingFileAndPath(const AITemplate* made) const {
    return mRegistry.getWorkingFileAndPath(made, "AI/AITemplateManager", 133, "Template is not in manager!");
}

// ---- Template plug-ins --------------------------------------------------------------------------

AITemplatePlugInManager::AITemplatePlugInManager() {
    registerSingleton(m_instance, this, "AI/AITemplatePlugInManager", 23, "m_instance == 0", kSingletonText);
}

AITemplatePlugInManager::~AITemplatePlugInManager() {
    AITemplatePlugInManager::reset();
    if (m_instance == this) m_instance = nullptr;
}

std::string AITemplatePlugInManager::create(const std::string& kind, const std::string& name) {
    bool filed = false;
    const auto slot = mRegistry.slotOf(name, filed);
    if (filed) {
        const std::string text = "TemplatePlugIn '" + name + "' already exists";
        zarn::streamError() << text;
        mRegistry.clearActive();
        return "Error: " + text;
    }
    // Held through the base type, yet each shared pointer is built from the concrete one, so the
    // right destructor runs at release. The plug-in is not told its name, which exists only as the
    // registry key.
    std::shared_ptr<AITemplatePlugIn> made;
    if (kind == "Cover")
        made = makeTemplate<AITemplateCover>();
    else if (kind == "Mobile")
        made = makeTemplate<AITemplateMobile>();
    else if (kind == "Physical")
        made = makeTemplate<AITemplatePhysical>();
    else if (kind == "Armament")
        made = makeTemplate<AITemplateArmament>();
    else if (kind == "Unit")
        made = makeTemplate<AITemplateUnit>();
    else if (kind == "ControlInfo")
        made = makeTemplate<AITemplateControlInfo>();
    else if (kind == "ControlInfo3d")
        made = makeTemplate<AITemplateControlInfo3d>();
    else {
        // An unknown kind registers nothing, so the name stays free for a later create with a
        // valid kind.
        mRegistry.clearActive();
        const std::string text = "TemplatePlugIn type '" + kind + "' doesn't exist";
        zarn::streamWarning() << text;
        return text;
    }
    // Unknown kinds have already returned, so null here means that the allocation failed.
    if (made == nullptr) {
        mRegistry.clearActive();
        return "Error: TemplatePlugIn '" + name + "' could not be created";
    }
    mRegistry.add(slot, name, std::move(made));
    return announceMade("AITemplatePlugIn", name);
}

std::string AITemplatePlugInManager::getWorkingFileAndPath(const AITemplatePlugIn* made) const {
    return mRegistry.getWorkingFileAndPath(made, "AI/AITemplatePlugInManager", 153, "Template is not in manager!");
}

// ---- Weapon templates ---------------------------------------------------------------------------

WeaponTemplateManager::WeaponTemplateManager(int strengths) : mStrengths(strengths) {
    registerSingleton(m_instance, this, "AI/WeaponTemplateManager", 18, "m_instance == 0", kSingletonText);
}

WeaponTemplateManager::~WeaponTemplateManager() {
    WeaponTemplateManager::reset();
    if (m_instance == this) m_instance = nullptr;
}

std::string WeaponTemplateManager::create(const std::string& name) {
    bool filed = false;
    const auto slot = mRegistry.slotOf(name, filed);
    if (filed) {
        const std::string text = "Template '" + name + "' already exists";
        zarn::streamWarning() << text;
        mRegistry.clearActive();
        return "Error: " + text;
    }
    // The count given to the manager's constructor is passed to every weapon template, so all of
    // them match getNStrengths.
    std::shared_ptr<WeaponTemplate> made = makeTemplate<WeaponTemplate>(mStrengths);
    if (made == nullptr) {
        mRegistry.clearActive();
        return "Error: Template '" + name + "' could not be created";
    }
    mRegistry.add(slot, name, std::move(made));
    return announceMade("WeaponTemplate", name);
}

std::string WeaponTemplateManager::getWorkingFileAndPath(const WeaponTemplate* made) const {
    return mRegistry.getWorkingFileAndPath(made, "AI/WeaponTemplateManager", 114, "WeaponTemplate is not in manager!");
}

// ---- Kit templates ------------------------------------------------------------------------------

KitTemplateManager::KitTemplateManager() {
    registerSingleton(m_instance, this, "AI/KitTemplateManager", 19, "m_instance == 0", kSingletonText);
}

KitTemplateManager::~KitTemplateManager() {
    KitTemplateManager::reset();
    if (m_instance == this) m_instance = nullptr;
}

std::string KitTemplateManager::create(const std::string& name, KitType type) {
    // The range test comes before any registry access, so a type such as 5 or -1 is refused while
    // the active kit stays active, and the index is valid for mByType further down.
    const int index = static_cast<int>(type);
    // Every type outside the table is no kit (the kit reader gives 5 for an unknown word).
    if (index < 0 || index >= kKitTypes) return "Error: Template '" + name + "' is of type 'KTNoKit'";
    bool filed = false;
    const auto slot = mRegistry.slotOf(name, filed);
    if (filed) {
        mRegistry.clearActive();
        const std::string text = "Template '" + name + "' already exists";
        zarn::streamWarning() << text;
        return "Error: " + text;
    }
    std::shared_ptr<KitTemplate> made = makeTemplate<KitTemplate>(type);
    if (made == nullptr) {
        reportAIAssertion("AI/KitTemplateManager", 53, "newTemplate != __null",
                          ("Failed to create kit " + name).c_str());
        mRegistry.clearActive();
        zarn::streamWarning() << "Template '" << name << "' could not be created";
        return "Error: Template '" + name + "' could not be created";
    }
    // Stored before the move below empties `made`. A later kit of the same type replaces the
    // entry: after "A" and then "B" of type 2, the look-up by type gives "B", while "A" is still
    // found by name.
    mByType[static_cast<size_t>(index)] = made.get();
    mRegistry.add(slot, name, std::move(made));
    return "KitTemplate '" + name + "' successfully created";
}

KitTemplate* KitTemplateManager::getTemplate(KitType type) {
    const int index = static_cast<int>(type);
    // The bounds test keeps types without a table entry, such as 5, from indexing past the array's
    // end at 4.
    return index >= 0 && index < kKitTypes ? mByType[static_cast<size_t>(index)] : nullptr;
}

std::string KitTemplateManager::getWorkingFileAndPath(const KitTemplate* made) const {
    return mRegistry.getWorkingFileAndPath(made, "AI/KitTemplateManager", 161, "KitTemplate is not in manager!");
}

void KitTemplateManager::reset() {
    // Overrides the plain registry reset because the type table holds unowned pointers to the same
    // kits; without the fill, a look-up by type would return released objects.
    mRegistry.reset();
    mByType.fill(nullptr);
}

// The look-ups of the object side, out of line so that only the AI library calls the registries.

AITemplatePlugIn* AITemplatePlugInManager::getTemplate(const std::string& name) { return mRegistry.find(name); }
// Several templates from one script yield a single entry, because the registry gathers the names
// in a set before appending them to the caller's list.
void AITemplatePlugInManager::getAllUsedTemplateFiles(std::list<std::string>& files) const {
    mRegistry.getAllUsedTemplateFiles(files);
}

WeaponTemplate* WeaponTemplateManager::getTemplate(const std::string& name) { return mRegistry.find(name); }
void WeaponTemplateManager::getAllUsedTemplateFiles(std::list<std::string>& files) const {
    mRegistry.getAllUsedTemplateFiles(files);
}

KitTemplate* KitTemplateManager::getTemplate(const std::string& name) { return mRegistry.find(name); }
void KitTemplateManager::getAllUsedTemplateFiles(std::list<std::string>& files) const {
    mRegistry.getAllUsedTemplateFiles(files);
}

}  // namespace vosk::qv::ai
