/*
 * Holds the four kinds of level-of-detail selector template and the manager that stores them by
 * name. A template collects its thresholds, makes selectors initialised from them and writes
 * itself out as console commands that would build it again. Templates and selectors know each
 * other: adopt lists a new selector and sets its owner, remove unlists it, and a dying template
 * tells those still listed to forget it. The manager creates templates through the class manager,
 * keeps one of them active and saves them all.
 */
#include "Engine/WorldObjTemplLod/LodSelectorTemplates.h"

#include <algorithm>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/Io/Stream.h"
#include "Engine/WorldObjTemplLod/LodSelectors.h"

namespace vosk::zarn::world {

namespace {

// Put before a kind's name to form the class name, so "DistanceSelector" is looked up as
// "vosk.zarn.world.LodSelectorTemplate.DistanceSelector".
const char* const kKindPrefix = "vosk.zarn.world.LodSelectorTemplate.";

// Before any equal entries, so the list stays ascending and duplicates stay.
void insertAscending(std::vector<float>& values, float value) {
    // Adding 20 to 10 and 30 gives 10, 20, 30. The binary search relies on the list being sorted
    // already, so values must enter only through here.
    values.insert(std::lower_bound(values.begin(), values.end(), value), value);
}

float valueAt(const std::vector<float>& values, unsigned index, const char* what, const std::string& name) {
    // With three values held, indexes 0 to 2 are answered; index 3 warns and gives 0. The last two
    // parameters serve only the warning's text.
    if (index < values.size()) return values[index];
    streamWarning() << "LodSelectorTemplate " << name << ": " << what << " " << index << " out of range, "
                    << values.size() << " held";
    return 0.0f;
}

// Numbers as the standard stream writes a double by default.
std::string number(float value) {
    // The default precision is six significant digits: 250 is written as "250" and 1234.567 as
    // "1234.57".
    std::ostringstream text;
    text << static_cast<double>(value);
    return text.str();
}

bool writeAll(io::IStream* stream, const std::string& text) {
    if (stream == nullptr) return false;
    // A short write counts as failure, as does a null stream.
    return stream->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

// The selector made by a template: constructed in the selector pool, initialised, listed.
template <class Selector, class... InitArgs>
Selector* makeSelector(InitArgs... args) {
    auto* selector = new Selector();
    if (selector != nullptr) selector->init(args...);
    return selector;
}

}  // namespace

// ---- Shared ----------------------------------------------------------------------------------

LodSelectorTemplateBase::~LodSelectorTemplateBase() {
    // The list holds plain pointers and a selector can outlive its template, so each one still
    // listed is told that its owner is going away.
    for (PathLodSelector* selector : mSelectors) selector->forgetOwner();
}

void LodSelectorTemplateBase::remove(const ILodSelector* selector) {
    auto found = std::find(mSelectors.begin(), mSelectors.end(), selector);
    // A selector that is not listed is ignored. Only pointers are compared; the selector itself is
    // not touched.
    if (found != mSelectors.end()) mSelectors.erase(found);
}

ILodSelector* LodSelectorTemplateBase::adopt(PathLodSelector* selector) {
    if (selector == nullptr) return nullptr;
    selector->setOwner(this);
    // No reference is taken for the list entry, so being listed does not keep a selector alive,
    // and the one returned is the caller's to release. An entry must therefore be removed before
    // its selector is gone.
    mSelectors.push_back(selector);
    return selector;
}

bool lodSelectorTemplateClassOf(const std::string& kind, uint32_t& classId) {
    // Without a class manager the answer is false and classId keeps its value.
    return classManager != nullptr && classManager->getClassID(kKindPrefix + kind, classId);
}

// ---- Distance --------------------------------------------------------------------------------

IBase* DistLodSelectorTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<DistLodSelectorTemplate>(iid, outer);
}

ILodSelector* DistLodSelectorTemplate::createLodSelector() {
    // The cast decides the argument type makeSelector deduces, so init receives the template as
    // its distance interface and not as the concrete class.
    return adopt(makeSelector<DistLodSelector>(static_cast<IDistLodSelectorTemplate*>(this)));
}

void DistLodSelectorTemplate::addLodDistance(float distance) { insertAscending(m_lodDistances, distance); }

float DistLodSelectorTemplate::getLodDistance(unsigned index) const {
    return valueAt(m_lodDistances, index, "lod distance", m_name);
}

bool DistLodSelectorTemplate::makeScript(io::IStream* stream) {
    std::string text = "LodSelectorTemplate.create DistanceSelector " + m_name + "\r\n";
    // The value lines name no template, so they have to follow the create line. Distances 50 and
    // 100 give one create line and then two addLodDistance lines, in ascending order.
    for (float d : m_lodDistances) text += "LodSelectorTemplate.addLodDistance " + number(d) + "\r\n";
    return writeAll(stream, text);
}

// ---- Compare ---------------------------------------------------------------------------------

IBase* CompareLodSelectorTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<CompareLodSelectorTemplate>(iid, outer);
}

ILodSelector* CompareLodSelectorTemplate::createLodSelector() {
    // Works as for the distance kind, with the comparison interface handed to init.
    return adopt(makeSelector<CompareLodSelector>(static_cast<ICompareLodSelectorTemplate*>(this)));
}

void CompareLodSelectorTemplate::addLodComparison(float comparison) { insertAscending(m_lodComparisons, comparison); }

float CompareLodSelectorTemplate::getLodComparison(unsigned index) const {
    return valueAt(m_lodComparisons, index, "lod comparison", m_name);
}

bool CompareLodSelectorTemplate::makeScript(io::IStream* stream) {
    std::string text = "LodSelectorTemplate.create CompareSelector " + m_name + "\r\n";
    // Equal comparisons are kept in the list, so each is written on a line of its own.
    for (float c : m_lodComparisons) text += "LodSelectorTemplate.addLodComparison " + number(c) + "\r\n";
    return writeAll(stream, text);
}

// ---- Distance and compare --------------------------------------------------------------------

IBase* DistCompareLodSelectorTemplate::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<DistCompareLodSelectorTemplate>(iid, outer);
}

ILodSelector* DistCompareLodSelectorTemplate::createLodSelector() {
    return adopt(
        makeSelector<DistCompareLodSelector>(static_cast<IDistCompareLodSelectorTemplate*>(this), m_lodDistance));
}

void DistCompareLodSelectorTemplate::addLodComparison(float comparison) {
    // Comparisons pile up in a sorted list here, unlike this kind's distance, which is a single
    // value.
    insertAscending(m_lodComparisons, comparison);
}

float DistCompareLodSelectorTemplate::getLodComparison(unsigned index) const {
    return valueAt(m_lodComparisons, index, "lod comparison", m_name);
}

bool DistCompareLodSelectorTemplate::makeScript(io::IStream* stream) {
    std::string text = "\n\nrem *** " + m_name + " ***\n";
    text += "LodSelectorTemplate.create DistCompareSelector " + m_name + "\n";
    // A distance of 0 counts as not set and gets no line.
    if (m_lodDistance != 0.0f) text += "LodSelectorTemplate.addLodDistance " + number(m_lodDistance) + "\r\n";
    for (float c : m_lodComparisons) text += "LodSelectorTemplate.addLodComparison " + number(c) + "\r\n";
    return writeAll(stream, text);
}

// ---- Distance and compare, with a destroyed level --------------------------------------------

IBase* DistCompareLodSelectorTemplate2::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<DistCompareLodSelectorTemplate2>(iid, outer);
}

ILodSelector* DistCompareLodSelectorTemplate2::createLodSelector() {
    return adopt(makeSelector<DistCompareLodSelector2>(static_cast<IDistCompareLodSelectorTemplate2*>(this)));
}

// The reverse of the kind above: here the distances form the sorted list and the comparison is the
// single value.
void DistCompareLodSelectorTemplate2::addLodDistance(float distance) { insertAscending(m_lodDistances, distance); }

float DistCompareLodSelectorTemplate2::getLodDistance(unsigned index) const {
    return valueAt(m_lodDistances, index, "lod distance", m_name);
}

bool DistCompareLodSelectorTemplate2::makeScript(io::IStream* stream) {
    std::string text = "\n\nrem *** " + m_name + " ***\n";
    text += "LodSelectorTemplate.create DistCompareSelector2 " + m_name + "\n";
    // Written only when on. With the flag on, distances 40 and 80 and a comparison of 0, the
    // script holds the create line, this line and two addLodDistance lines.
    if (m_hasDestroyedLod) text += "LodSelectorTemplate.hasDestroyedLod 1\n";
    for (float d : m_lodDistances) text += "LodSelectorTemplate.addLodDistance " + number(d) + "\r\n";
    if (m_lodComparison != 0.0f) text += "LodSelectorTemplate.addLodComparison " + number(m_lodComparison) + "\n";
    return writeAll(stream, text);
}

// ---- Manager ---------------------------------------------------------------------------------

LodSelectorTemplateManager::~LodSelectorTemplateManager() { deleteAll(); }

IBase* LodSelectorTemplateManager::create(uint32_t iid, IBase* outer) {
    return createInstanceOf<LodSelectorTemplateManager>(iid, outer);
}

IBase* LodSelectorTemplateManager::queryInterface(uint32_t iid) const {
    auto* self = const_cast<LodSelectorTemplateManager*>(this);
    // IBase is answered through the manager interface, so asking for either gives the same
    // pointer. No reference is added here.
    if (iid == IID_IBase || iid == IID_ILodSelectorTemplateManager)
        return static_cast<ILodSelectorTemplateManager*>(self);
    if (iid == io::IID_IConsoleSaveable) return static_cast<io::IConsoleSaveable*>(self);
    return nullptr;
}

void LodSelectorTemplateManager::addTemplate(ILodSelectorTemplate* selectorTemplate, const std::string& name) {
    if (selectorTemplate == nullptr) return;
    // Taken before the assignment below, which replaces what was stored under the name; storing
    // the same template again therefore cannot end it midway.
    selectorTemplate->addRef();
    mTemplates[name] = TemplatePtr(selectorTemplate);
    selectorTemplate->setName(name);
    setActive(selectorTemplate);
}

ILodSelectorTemplate* LodSelectorTemplateManager::createTemplate(uint32_t classId, const std::string& name) {
    TemplatePtr created;
    // The tests run left to right, so nothing is created when the name is in use or there is no
    // class manager. Clearing the active template on failure keeps later changes to the active one
    // from landing on the template that was active before.
    if (mTemplates.count(name) != 0 || classManager == nullptr || !created.create(classId)) {
        setActive(nullptr);
        return nullptr;
    }
    ILodSelectorTemplate* selectorTemplate = created.get();
    // The map shares the new template with the local pointer, which goes at the return. The caller
    // gets a plain pointer with no reference added for it.
    mTemplates.emplace(name, created);
    selectorTemplate->setName(name);
    setActive(selectorTemplate);
    return selectorTemplate;
}

ILodSelectorTemplate* LodSelectorTemplateManager::createTemplate(const std::string& kind) {
    uint32_t classId = 0;
    // An unknown kind returns here and leaves the active template alone, unlike a failure in the
    // other overload.
    if (!lodSelectorTemplateClassOf(kind, classId)) return nullptr;
    // The kind doubles as the template's name, so the next getTemplate for it finds this one
    // instead of making another.
    return createTemplate(classId, kind);
}

ILodSelectorTemplate* LodSelectorTemplateManager::getTemplate(const std::string& name) {
    auto found = mTemplates.find(name);
    // A stored template is returned without becoming active. Only the creation below changes the
    // active one, so a lookup by a kind's name can have that side effect.
    if (found != mTemplates.end()) return found->second.get();
    return createTemplate(name);
}

void LodSelectorTemplateManager::setActive(ILodSelectorTemplate* selectorTemplate) {
    // The new reference is taken before the old one is released, so setting the template that is
    // already active cannot drop its last reference in between.
    if (selectorTemplate != nullptr) selectorTemplate->addRef();
    ILodSelectorTemplate* previous = mActive;
    mActive = selectorTemplate;
    if (previous != nullptr) previous->release();
}

void LodSelectorTemplateManager::deleteAll() {
    // The active template has a reference of its own, apart from the map's, so both must go for
    // the manager to let go of it.
    setActive(nullptr);
    mTemplates.clear();
}

bool LodSelectorTemplateManager::makeScript(io::IStream* stream) {
    // Nothing to write to counts as success here, whereas writeAll answers false for a null
    // stream.
    if (stream == nullptr) return true;
    for (const auto& [name, selectorTemplate] : mTemplates) {
        // The templates are held by their selector interface, so the saving interface has to be
        // asked for. One that lacks it still gets its heading, followed by a remark in place of
        // commands.
        auto* saveable = static_cast<io::IConsoleSaveable*>(selectorTemplate.query(io::IID_IConsoleSaveable));
        std::string text = "rem\r\nrem *** " + selectorTemplate->getName() + " ***\r\nrem\r\n";
        if (saveable == nullptr) text += "rem LodSelector template doesn't support saving to console!\r\n";
        writeAll(stream, text);
        if (saveable != nullptr) saveable->makeScript(stream);
    }
    return true;
}

}  // namespace vosk::zarn::world
