/*
 * Binds the level-of-detail templates and selectors to the engine: it lists the classes and the
 * manager singleton, and offers console commands, most of which edit the active selector template.
 * The commands are statics that join one list during static initialisation; init hands that list
 * to the console and close takes it back. A command finds its target through a typed getter, which
 * asks the active template for one interface and gives null when it is of another kind. Predicates
 * built on these getters let several kinds share a command name. Init also creates the selector
 * pool, so it must run before selectors are made.
 */
#include "Engine/WorldObjTemplLod/ObjTemplLodModule.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/Io/MemStream.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/WorldObjTemplLod/LodObject.h"
#include "Engine/WorldObjTemplLod/LodSelectorTemplates.h"
#include "Engine/WorldObjTemplLod/LodSelectors.h"
#include "Engine/WorldObject/IObjectManager.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn {

// A template argument is one word naming it; a result is written by name.
template <>
struct ConsoleType<world::ILodSelectorTemplate*> {
    static constexpr const char* name = "ILodSelectorTemplate*";
    static void parse(const std::string& text, world::ILodSelectorTemplate*& value) {
        std::istringstream in(text);
        world::operator>>(in, value);
    }
    static std::string format(world::ILodSelectorTemplate* value) {
        std::ostringstream out;
        world::operator<<(out, value);
        return out.str();
    }
};

}  // namespace vosk::zarn

namespace vosk::zarn::world {

// A local static is built on first use, so the console statics can pass it to their constructors
// whatever the order of initialisation between source files. It is complete before any of them is,
// and is therefore destroyed after them.
std::list<ConsoleObject*>& objTemplLodCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

using Text = const std::string&;
const char* const kDefaultFile = "LodSelectorTemplates.con";

// The iid must be that of I, because the static_cast is not checked at run time and a mismatch
// would give a wrongly typed pointer. The result is null without a manager, without an active
// template, or when the template does not answer for the iid. The selector templates'
// queryInterface adds no reference, so callers have nothing to release.
template <class I>
I* activeAs(uint32_t iid) {
    ILodSelectorTemplate* active =
        lodSelectorTemplateManager != nullptr ? lodSelectorTemplateManager->getActive() : nullptr;
    return active != nullptr ? static_cast<I*>(active->queryInterface(iid)) : nullptr;
}

// The lambdas further down dereference the manager or a getter's result unchecked, so each entry
// must carry the predicate that matches what it dereferences. A template class answers for the iid
// of its own kind and not for those of the other three, so at most one of the four kind predicates
// holds at a time.
bool hasManager() { return lodSelectorTemplateManager != nullptr; }
bool hasActive() { return getLodSelectorTemplate() != nullptr; }
bool hasPath() { return getPathLodSelectorTemplate() != nullptr; }
bool isDist() { return getDistLodSelectorTemplate() != nullptr; }
bool isCompare() { return getCompareLodSelectorTemplate() != nullptr; }
bool isDistCompare() { return getDistCompareLodSelectorTemplate() != nullptr; }
bool isDistCompare2() { return getDistCompareLodSelectorTemplate2() != nullptr; }

// Object templates have a manager and an active template of their own, apart from the active
// selector template. Null also when the active object template is not a level-of-detail one.
ILodObjectTemplate* activeLodObjectTemplate() {
    if (objectTemplateManager == nullptr) return nullptr;
    const IObjectTemplate* t = objectTemplateManager->getActiveObjectTemplate();
    return t != nullptr ? static_cast<ILodObjectTemplate*>(t->queryInterface(IID_ILodObjectTemplate)) : nullptr;
}
bool isLodObjectTemplate() { return activeLodObjectTemplate() != nullptr; }

// Statics in one source file are initialised from top to bottom, so order counts: each
// SetConsoleClassDefaults stands ahead of the entries meant for its console class, and a new entry
// belongs in the group under its own.
SetConsoleClassDefaults sRendererDefaults("Renderer", c_fullAccess);
ConsoleProperty<float> sDistanceLodFactor(objTemplLodCommandList(), "lodObjectDistanceLodFactor",
                                          &LodObject::getDistanceLodFactor, &LodObject::setDistanceLodFactor);

SetConsoleClassDefaults sSelectorTemplateDefaults("LodSelectorTemplate", c_fullAccess);
// Carries no predicate, as lodSelectorTemplate_saveAll itself returns false without a manager.
// minArgs 0 makes the file name optional, and callArgCount tells an omitted name from an empty
// one.
ConsoleMethod<bool(Text)> sSaveAll(objTemplLodCommandList(), "saveAll",
                                   [](Text fileName) {
                                       return lodSelectorTemplate_saveAll(
                                           ConsoleBindingBase::callArgCount() == 0 ? kDefaultFile : fileName, "");
                                   },
                                   {.minArgs = 0});
ConsoleMethod<ILodSelectorTemplate*(Text, Text)> sCreate(objTemplLodCommandList(), "create",
                                                         &lodSelectorTemplate_create);
ConsoleMethod<std::string()> sPrintScript(objTemplLodCommandList(), "printScript", &lodSelectorTemplate_printScript);
ConsoleMethod<void()> sDeleteAll(objTemplLodCommandList(), "deleteAll", [] { lodSelectorTemplateManager->deleteAll(); },
                                 {.active = &hasManager});
// The script gives a name, which ConsoleType above looks up; setActive receives the result, null
// included.
ConsoleProperty<ILodSelectorTemplate*> sActive(
    objTemplLodCommandList(), "active", [] { return lodSelectorTemplateManager->getActive(); },
    [](ILodSelectorTemplate* t) { lodSelectorTemplateManager->setActive(t); }, {.active = &hasManager});
ConsoleReadOnlyProperty<std::string> sName(objTemplLodCommandList(), "name",
                                           [] { return getLodSelectorTemplate()->getName(); }, {.active = &hasActive});
// Selectors copy the path in their init, so a new path affects those initialised afterwards, not
// those already in use. All four kinds answer for the path interface, so hasPath holds for each.
ConsoleProperty<std::string> sPath(
    objTemplLodCommandList(), "path", [] { return getPathLodSelectorTemplate()->getPath(); },
    [](std::string path) { getPathLodSelectorTemplate()->setPath(path); }, {.active = &hasPath});

// Each call adds one threshold, given as a plain distance; DistLodSelector squares it in its init.
// The same command name is registered again below for the two other kinds that take distances.
ConsoleMethod<void(float)> sDistAdd(objTemplLodCommandList(), "addLodDistance",
                                    [](float d) { getDistLodSelectorTemplate()->addLodDistance(d); },
                                    {.active = &isDist});
ConsoleMethod<float(int)> sDistGet(objTemplLodCommandList(), "getLodDistance",
                                   [](int i) {
                                       // A negative index turns into a large unsigned one: -1
                                       // becomes 4294967295 where unsigned has 32 bits.
                                       return getDistLodSelectorTemplate()->getLodDistance(static_cast<unsigned>(i));
                                   },
                                   {.active = &isDist});
// One more than the number of distances: 30 and 60 make three levels.
ConsoleMethod<int()> sDistCount(objTemplLodCommandList(), "getLodLevelCount",
                                [] { return getDistLodSelectorTemplate()->getLodLevelCount(); }, {.active = &isDist});

ConsoleMethod<void(float)> sCompareAdd(objTemplLodCommandList(), "addLodComparison",
                                       [](float c) { getCompareLodSelectorTemplate()->addLodComparison(c); },
                                       {.active = &isCompare});
ConsoleMethod<float(int)> sCompareGet(objTemplLodCommandList(), "getLodComparison",
                                      [](int i) {
                                          return getCompareLodSelectorTemplate()->getLodComparison(
                                              static_cast<unsigned>(i));
                                      },
                                      {.active = &isCompare});
ConsoleMethod<int()> sCompareCount(objTemplLodCommandList(), "getLodLevelCount",
                                   [] { return getCompareLodSelectorTemplate()->getLodLevelCount(); },
                                   {.active = &isCompare});

// Here the comparisons form the list, and they reach the selector unsquared, unlike those of the
// compare kind.
ConsoleMethod<void(float)> sDistCompareAddComparison(objTemplLodCommandList(), "addLodComparison",
                                                     [](float c) {
                                                         getDistCompareLodSelectorTemplate()->addLodComparison(c);
                                                     },
                                                     {.active = &isDistCompare});
// This kind holds a single distance, so a second call replaces the first: 50 and then 80 leaves
// 80.
ConsoleMethod<void(float)> sDistCompareAddDistance(objTemplLodCommandList(), "addLodDistance",
                                                   [](float d) {
                                                       getDistCompareLodSelectorTemplate()->addLodDistance(d);
                                                   },
                                                   {.active = &isDistCompare});
ConsoleMethod<float(int)> sDistCompareGet(objTemplLodCommandList(), "getLodComparison",
                                          [](int i) {
                                              return getDistCompareLodSelectorTemplate()->getLodComparison(
                                                  static_cast<unsigned>(i));
                                          },
                                          {.active = &isDistCompare});
ConsoleMethod<int()> sDistCompareCount(objTemplLodCommandList(), "getLodLevelCount",
                                       [] { return getDistCompareLodSelectorTemplate()->getLodLevelCount(); },
                                       {.active = &isDistCompare});

// The roles are the reverse of the previous kind: one comparison, replaced by each call, and a
// growing list of distances.
ConsoleMethod<void(float)> sDistCompare2AddComparison(objTemplLodCommandList(), "addLodComparison",
                                                      [](float c) {
                                                          getDistCompareLodSelectorTemplate2()->addLodComparison(c);
                                                      },
                                                      {.active = &isDistCompare2});
ConsoleMethod<void(float)> sDistCompare2AddDistance(objTemplLodCommandList(), "addLodDistance",
                                                    [](float d) {
                                                        getDistCompareLodSelectorTemplate2()->addLodDistance(d);
                                                    },
                                                    {.active = &isDistCompare2});
ConsoleMethod<float(int)> sDistCompare2Get(objTemplLodCommandList(), "getLodDistance",
                                           [](int i) {
                                               return getDistCompareLodSelectorTemplate2()->getLodDistance(
                                                   static_cast<unsigned>(i));
                                           },
                                           {.active = &isDistCompare2});
// The destroyed level is not counted: two distances give 3, for levels 0 to 2, while the
// selector's destroyed level is number 3.
ConsoleMethod<int()> sDistCompare2Count(objTemplLodCommandList(), "getLodLevelCount",
                                        [] { return getDistCompareLodSelectorTemplate2()->getLodLevelCount(); },
                                        {.active = &isDistCompare2});
// This only offers the level. A selector reads the flag in its init and uses the level once
// setUseDestroyedLod is on and its comparison switch is not 0.
ConsoleProperty<bool> sDistCompare2Destroyed(
    objTemplLodCommandList(), "hasDestroyedLod",
    [] { return getDistCompareLodSelectorTemplate2()->getHasDestroyedLod(); },
    [](bool on) { getDistCompareLodSelectorTemplate2()->setHasDestroyedLod(on); }, {.active = &isDistCompare2});

SetConsoleClassDefaults sObjectTemplateDefaults("ObjectTemplate", c_fullAccess);
ConsoleProperty<std::string> sLodSelector(
    objTemplLodCommandList(), "lodSelector", [] { return activeLodObjectTemplate()->getLodSelector(); },
    [](std::string name) { activeLodObjectTemplate()->setLodSelector(name); }, {.active = &isLodObjectTemplate});

}  // namespace

// ---- Module ----------------------------------------------------------------------------------

void ObjTemplLodModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_LodObjectTemplate, "vosk.zarn.world.ObjectTemplate.LodObject", &LodObjectTemplate::create});
    // For the four selector kinds, the part after "vosk.zarn.world.LodSelectorTemplate." is the
    // kind the manager's createTemplate takes, such as "DistanceSelector", so renaming a class
    // here renames its kind.
    classes.push_back({CID_DistLodSelectorTemplate, "vosk.zarn.world.LodSelectorTemplate.DistanceSelector",
                       &DistLodSelectorTemplate::create});
    classes.push_back({CID_CompareLodSelectorTemplate, "vosk.zarn.world.LodSelectorTemplate.CompareSelector",
                       &CompareLodSelectorTemplate::create});
    classes.push_back({CID_DistCompareLodSelectorTemplate, "vosk.zarn.world.LodSelectorTemplate.DistCompareSelector",
                       &DistCompareLodSelectorTemplate::create});
    classes.push_back({CID_DistCompareLodSelectorTemplate2, "vosk.zarn.world.LodSelectorTemplate.DistCompareSelector2",
                       &DistCompareLodSelectorTemplate2::create});
    classes.push_back({CID_LodSelectorTemplateManager, "vosk.zarn.world.LodObjectTemplateManager.Standard",
                       &LodSelectorTemplateManager::create});
}

void ObjTemplLodModule::getSingletonList(std::vector<SingletonRegInfo>& singletons) {
    // Ties the global manager pointer to the class listed in getClassList; both lists must give
    // the same class id.
    singletons.push_back({"LodSelectorTemplateManager", singletonSlot(lodSelectorTemplateManager),
                          IID_ILodSelectorTemplateManager, CID_LodSelectorTemplateManager});
}

bool ObjTemplLodModule::init() {
    mainConsoleObjects.registerConsoleObjects(objTemplLodCommandList());
    // Without an object template manager at this point the registration is skipped, and nothing
    // here tries it again.
    if (objectTemplateManager != nullptr)
        objectTemplateManager->registerTemplateClass(CID_LodObjectTemplate, "LodObject");
    // Until this has run, making a selector reports "mem err" and gives null.
    PathLodSelector::createMemoryPool();
    return true;
}

// Only the console entries are withdrawn. The pool stays, so a selector released later can still
// give its block back.
bool ObjTemplLodModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(objTemplLodCommandList());
    return true;
}

// ---- Free functions --------------------------------------------------------------------------

ILodSelectorTemplate* getLodSelectorTemplate() { return activeAs<ILodSelectorTemplate>(IID_ILodSelectorTemplate); }
IPathLodSelectorTemplate* getPathLodSelectorTemplate() {
    return activeAs<IPathLodSelectorTemplate>(IID_IPathLodSelectorTemplate);
}
IDistLodSelectorTemplate* getDistLodSelectorTemplate() {
    return activeAs<IDistLodSelectorTemplate>(IID_IDistLodSelectorTemplate);
}
ICompareLodSelectorTemplate* getCompareLodSelectorTemplate() {
    return activeAs<ICompareLodSelectorTemplate>(IID_ICompareLodSelectorTemplate);
}
IDistCompareLodSelectorTemplate* getDistCompareLodSelectorTemplate() {
    return activeAs<IDistCompareLodSelectorTemplate>(IID_IDistCompareLodSelectorTemplate);
}
IDistCompareLodSelectorTemplate2* getDistCompareLodSelectorTemplate2() {
    return activeAs<IDistCompareLodSelectorTemplate2>(IID_IDistCompareLodSelectorTemplate2);
}

// Starts from the active object, not from a template. Null without an object manager, without an
// active object, or when that object is not a level-of-detail one.
ILodSelector* getLodSelector() {
    IObject* active = objectManager != nullptr ? objectManager->getActiveObject() : nullptr;
    auto* lod = active != nullptr ? static_cast<ILodObject*>(active->queryInterface(IID_ILodObject)) : nullptr;
    return lod != nullptr ? lod->getLodSelector() : nullptr;
}

std::ostream& operator<<(std::ostream& out, ILodSelectorTemplate* selectorTemplate) {
    if (selectorTemplate == nullptr) return out << "No lod selector template";
    return out << selectorTemplate->getName();
}

// The pointer is always overwritten, with null when there is no manager. The lookup does not touch
// the stream state, so callers must test the pointer and not the stream.
std::istream& operator>>(std::istream& in, ILodSelectorTemplate*& selectorTemplate) {
    std::string word;
    in >> word;
    selectorTemplate = lodSelectorTemplateManager != nullptr ? lodSelectorTemplateManager->getTemplate(word) : nullptr;
    return in;
}

ILodSelectorTemplate* lodSelectorTemplate_create(const std::string& kind, const std::string& name) {
    uint32_t classId = 0;
    // The name begins the selector's saved script: it must read back from it.
    if (!acceptsScriptWord("LodSelectorTemplate.create", name) || !lodSelectorTemplateClassOf(kind, classId) ||
        lodSelectorTemplateManager == nullptr) {
        // A refused create clears the active template, so script lines that follow, meant for the
        // new one, do not alter the one active before. The manager is tested again because the
        // condition above can fail before reaching it.
        if (lodSelectorTemplateManager != nullptr) lodSelectorTemplateManager->setActive(nullptr);
        return nullptr;
    }
    return lodSelectorTemplateManager->createTemplate(classId, name);
}

bool lodSelectorTemplate_saveAll(const std::string& fileName, const std::string& folder) {
    // Joined without a separator, so the folder must end in its own: "objects/" and "a.con" give
    // "objects/a.con". The check below sees the joined path, before anything is written.
    const std::string path = folder + fileName;
    if (!io::checkRemotePath("LodSelectorTemplate.saveAll", path)) return false;
    if (lodSelectorTemplateManager == nullptr) return false;
    // The manager's IConsoleSaveable part is a separate base, so it is asked for by id and not
    // cast from the manager's interface.
    return io::saveScriptFile(
        static_cast<io::IConsoleSaveable*>(lodSelectorTemplateManager->queryInterface(io::IID_IConsoleSaveable)), path);
}

std::string lodSelectorTemplate_printScript() {
    // Covers the active template alone, while saveAll writes those of the whole manager.
    return io::scriptOf(activeAs<io::IConsoleSaveable>(io::IID_IConsoleSaveable));
}

}  // namespace vosk::zarn::world
