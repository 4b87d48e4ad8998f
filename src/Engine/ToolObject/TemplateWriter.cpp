// Templates written back as console scripts: the hierarchy writers that walk a template and the
// templates it refers to, the vehicle assembly files, the master template file with its separate
// files, the sorted single-template folder and the flat script of the templates in use.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "AI/TemplateLookup.h"
#include "AIKnowledge/AIObjectMaker.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/StringUtils.h"
#include "Engine/Geom/IGeometry.h"
#include "Engine/Geom/IGeometryTemplateManager.h"
#include "Engine/Io/File.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "Engine/IoResource/IoModule.h"
#include "Engine/Io/IConsoleSaveable.h"
#include "Engine/ToolObject/ObjectTemplateAdm.h"
#include "Engine/ToolObject/QuickReload.h"
#include "Engine/ToolObject/ScriptCopy.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/IBundleTemplate.h"
#include "Engine/WorldObject/IObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"
#include "Engine/WorldObjTemplFx/EffectBundleTemplate.h"
#include "Engine/WorldObjTemplFx/EmitterTemplate.h"
#include "Engine/WorldObject/ILodObject.h"
#include "Engine/WorldObjTemplLod/ILodSelectorTemplate.h"
#include "Engine/WorldPhysics/VehicleTemplateIds.h"
#include "WorldObjTemplQV/FireArmsTemplate.h"
#include "Engine/WorldObject/IPlayerControlObject.h"
#include "Engine/WorldObject/INetworkable.h"

namespace vosk::zarn::tool {

using world::objectTemplateManager;

// ---- Paths a save writes ------------------------------------------------------------------------

namespace {
// Names the command on whose behalf files are being written; null outside any SaveCommandScope.
const char* sSaveCommand = nullptr;
}

// Scopes nest: each keeps the name it displaced and puts it back when it ends, so they must end in
// the reverse of the order they began. Only the pointer is kept, so the string has to outlive the
// scope.
SaveCommandScope::SaveCommandScope(const char* command) : mOuter(sSaveCommand) { sSaveCommand = command; }
SaveCommandScope::~SaveCommandScope() { sSaveCommand = mOuter; }

// An active SaveCommandScope overrides the operation given here, so a helper's own name reaches
// the path check only when no scope is active.
bool mayWriteSaveFile(const std::string& path, const char* operation) {
    return io::checkRemotePath(sSaveCommand != nullptr ? sSaveCommand : operation, path);
}

// The path check comes first, so a refused path is never opened or created.
bool openSaveFile(io::File& file, const std::string& path, const char* operation) {
    return mayWriteSaveFile(path, operation) && file.open(path, io::Create, io::Write, 0);
}

// ---- The hierarchy walk -------------------------------------------------------------------------

namespace {

constexpr uint32_t SeparateFile = world::OTFSaveInSeparateFile;
constexpr uint32_t NotSaveable = world::OTFIsNotSaveable;

// The cast is unchecked: T has to be the class that classId stands for. The callers test the
// result for null before using it.
template <class T>
T* implementationOf(const IObjectTemplate* t, uint32_t classId) {
    return static_cast<T*>(const_cast<IObjectTemplate*>(t)->queryImplementation(classId));
}

// A null stream or an empty text writes nothing, so callers need not test for either.
void writeText(io::IStream* stream, const std::string& text) {
    if (stream != nullptr && !text.empty()) stream->write(text.data(), uint32_t(text.size()));
}

// Where a child name came from: the walk rules differ by source in the vehicle writer.
enum class ChildSource { Bundle, Emitted, Lod, Projectile };

// A child as its parent names it. The name is not looked up until enterChild, so it may belong to
// no registered template.
struct ChildName {
    std::string name;
    ChildSource source;
};

// The children a writer walks, in order: bundle members up to the first empty name, or else the
// emitted template, or else the level-of-detail members; with `withProjectile`, a firearm's
// projectile after them.
std::vector<ChildName> childrenOf(const IObjectTemplate* t, bool withProjectile) {
    std::vector<ChildName> children;
    const uint32_t classId = t->getClassID();
    // The interface is asked for before the class id is looked at, so a template that answers to
    // it is walked as a bundle whatever its class.
    if (auto* bundle = static_cast<world::IBundleTemplate*>(t->queryInterface(world::IID_IBundleTemplate))) {
        // There is no count here; the first empty name is the end of the list, so members behind a
        // gap are not walked.
        for (int i = 0;; ++i) {
            std::string name = bundle->getTemplate(i);
            if (name.empty()) break;
            children.push_back({std::move(name), ChildSource::Bundle});
        }
    } else if (classId == world::CID_EmitterTemplate) {
        if (auto* emitter = implementationOf<world::EmitterTemplate>(t, world::CID_EmitterTemplate))
            if (!emitter->getTemplate().empty()) children.push_back({emitter->getTemplate(), ChildSource::Emitted});
    } else if (classId == world::CID_LodObjectTemplate) {
        auto* lod = static_cast<world::ILodObjectTemplate*>(t->queryInterface(world::IID_ILodObjectTemplate));
        auto* members = implementationOf<world::BundleTemplate>(t, world::CID_BundleTemplate);
        // Both faces are needed: the level-of-detail one gives the count, the bundle one the
        // names.
        if (lod != nullptr && members != nullptr) {
            const int count = lod->getChildTemplateCount();
            for (int i = 0; i < count; ++i) {
                // With a count to go by, an empty name is only skipped. Names "a", "", "b" give a
                // and b here, while the bundle branch above would stop after a.
                std::string name = members->getTemplate(i);
                if (!name.empty()) children.push_back({std::move(name), ChildSource::Lod});
            }
        }
    }
    // Stands apart from the chain above, so a firearm that also has bundle members yields those
    // first and its projectile last.
    if (withProjectile && classId == world::CID_FireArmsTemplate) {
        if (auto* firearm = implementationOf<world::FireArmsTemplate>(t, world::CID_FireArmsTemplate))
            if (!firearm->getProjectileTemplate().empty())
                children.push_back({firearm->getProjectileTemplate(), ChildSource::Projectile});
    }
    return children;
}

// The child's template when the walk goes into it: it exists, is not saved in a file of its own and
// has not been reached yet. The name is then entered.
const IObjectTemplate* enterChild(const std::string& name, WrittenNames& written) {
    const IObjectTemplate* child =
        objectTemplateManager != nullptr ? objectTemplateManager->getTemplate(name) : nullptr;
    // A child with a file of its own is refused without its name being entered. saveAllTemplates
    // depends on that: it skips names already entered, and would otherwise never write that
    // child's file.
    if (child == nullptr || (child->getFlags() & SeparateFile) != 0 || written.exists(name)) return nullptr;
    // Entered before the caller descends, so a loop such as A to B to A stops at the second A. The
    // walk enters children only, so whoever starts one must enter the root first.
    written.add(name, 0);
    return child;
}

}  // namespace

// A template flagged as not saveable leaves out only its own text, header included; the hierarchy
// writers still go on to its children.
void ObjectTemplateAdm::writeTemplate(io::IStream* stream, const IObjectTemplate* t, const char* header,
                                      const char* trailer) {
    if ((t->getFlags() & NotSaveable) != 0) return;
    writeText(stream, header + t->getName() + trailer);
    makeConsoleScript(t, stream);
}

// Writes a parent before its children, depth first: A with members B and C, where B holds D, comes
// out as A, B, D, C. The shared name set keeps a template that is reached twice from being written
// twice.
void ObjectTemplateAdm::saveTemplateHierarchy(io::IStream* stream, const IObjectTemplate* t, WrittenNames& written) {
    if (t == nullptr) return;
    writeTemplate(stream, t, "\n\nrem *** ", " ***\n");
    for (const ChildName& c : childrenOf(t, false))
        if (const IObjectTemplate* child = enterChild(c.name, written)) saveTemplateHierarchy(stream, child, written);
}

// Spreads one walk over three streams by category. All three share one name set, so a template
// lands in one stream only, and a child's stream depends on its own class, not on its parent's.
void ObjectTemplateAdm::saveTemplateHierarchy2(io::IStream* objects, io::IStream* physics, io::IStream* weapons,
                                               const IObjectTemplate* t, WrittenNames& written) {
    if (t == nullptr) return;
    const int category = getTemplateCategory(t);
    // Any category other than objects and physics goes to the weapons stream.
    io::IStream* own = category == CategoryObjects ? objects : category == CategoryPhysics ? physics : weapons;
    writeTemplate(own, t, "\n\nrem *** ", " ***\n");
    for (const ChildName& c : childrenOf(t, true)) {
        // Projectiles are put off to the last loop, so that a firearm's other children are written
        // before its projectile.
        if (c.source == ChildSource::Projectile) continue;
        if (const IObjectTemplate* child = enterChild(c.name, written))
            saveTemplateHierarchy2(objects, physics, weapons, child, written);
    }
    // The selector is not an object template and childrenOf does not list it, so it is fetched
    // from its own manager here. It goes to the objects stream, after the members' text.
    if (t->getClassID() == world::CID_LodObjectTemplate) {
        auto* lod = static_cast<world::ILodObjectTemplate*>(t->queryInterface(world::IID_ILodObjectTemplate));
        const std::string selectorName = lod != nullptr ? lod->getLodSelector() : std::string();
        world::ILodSelectorTemplate* selector = !selectorName.empty() && world::lodSelectorTemplateManager != nullptr
                                                    ? world::lodSelectorTemplateManager->getTemplate(selectorName)
                                                    : nullptr;
        if (selector != nullptr && !written.exists(selector->getName())) {
            // Selector names share the set with template names, so a selector used by several
            // level-of-detail templates is written once.
            written.add(selector->getName(), 0);
            if (auto* saveable = static_cast<io::IConsoleSaveable*>(selector->queryInterface(io::IID_IConsoleSaveable)))
                saveable->makeScript(objects);
        }
    }
    // A projectile already reached as some other template's child is in the set by now and is not
    // repeated.
    for (const ChildName& c : childrenOf(t, true)) {
        if (c.source != ChildSource::Projectile) continue;
        if (const IObjectTemplate* child = enterChild(c.name, written))
            saveTemplateHierarchy2(objects, physics, weapons, child, written);
    }
}

// Narrower than saveTemplateHierarchy: it writes a level-of-detail template but not its members,
// and holds bundle members to the isTemplateDeletable test.
void ObjectTemplateAdm::saveVehiclesTemplateHierarchy(io::IStream* stream, const IObjectTemplate* t,
                                                      WrittenNames& written) {
    if (t == nullptr) return;
    writeTemplate(stream, t, "rem\nrem *** ", " ***\nrem\n");
    for (const ChildName& c : childrenOf(t, false)) {
        if (c.source == ChildSource::Lod) continue;
        // The name is entered even if the test below turns the child down, so later mentions of it
        // are passed over as well.
        const IObjectTemplate* child = enterChild(c.name, written);
        if (child == nullptr) continue;
        // An emitted template is followed whatever its class. A bundle member such as an engine,
        // spring or wing is left out together with everything below it.
        if (c.source == ChildSource::Emitted || isTemplateDeletable(child))
            saveVehiclesTemplateHierarchy(stream, child, written);
    }
}

// Goes by exact class id, so a class not listed counts as objects, whatever it derives from. A
// null template is looked up as id 0.
int ObjectTemplateAdm::getTemplateCategory(const IObjectTemplate* t) const {
    switch (t != nullptr ? t->getClassID() : 0) {
        case world::CID_FireArmsTemplate:
        case world::CID_FireArmsBundleTemplate:
        case world::CID_ProjectileTemplate: return CategoryWeapons;
        case world::CID_SpringTemplate:
        case world::CID_FloatingBundleTemplate:
        case world::CID_EngineTemplate:
        case world::CID_WingTemplate: return CategoryPhysics;
        default: return CategoryObjects;
    }
}

// ---- Vehicle assembly files ---------------------------------------------------------------------

bool ObjectTemplateAdm::saveVehicleFile(const IObjectTemplate* t, const std::string& path) {
    // The root is entered by hand because the walk adds only the children it goes into.
    WrittenNames written(StringHashFunc(), WrittenNameBuckets);
    written.add(t->getName(), 0);
    io::File file;
    if (!openSaveFile(file, path, "saveVehicleTemplate")) return false;
    saveVehiclesTemplateHierarchy(file.getStream(), t, written);
    // The save counts as done only if the close succeeds.
    return file.close();
}

// Only a template flagged for a file of its own is saved. One named Tank goes to
// Objects/Vehicles/Assembly/Tank/Objects.con, which is under the first prefix findObjectFile
// probes, so a later quickReload finds this copy before one in another folder.
bool ObjectTemplateAdm::saveVehicleTemplate(const IObjectTemplate* t, const std::string&) {
    if (t == nullptr || (t->getFlags() & SeparateFile) == 0) return false;
    return saveVehicleFile(t, "Objects/Vehicles/Assembly/" + t->getName() + "/Objects.con");
}

// Tank goes to Objects/Assembly/Tank/Temporary.txt, which is under none of the probed prefixes, so
// quickReload does not pick it up.
bool ObjectTemplateAdm::saveTemporaryVehicleTemplate(const IObjectTemplate* t, const std::string&) {
    if (t == nullptr || (t->getFlags() & SeparateFile) == 0) return false;
    return saveVehicleFile(t, "Objects/Assembly/" + t->getName() + "/Temporary.txt");
}

namespace {
// May be null, with no manager or no active template; both save calls below answer a null template
// with false.
const IObjectTemplate* activeTemplateToSave() {
    return objectTemplateManager != nullptr ? objectTemplateManager->getActiveObjectTemplate() : nullptr;
}
}  // namespace

void saveActiveTemplateToFile() {
    streamDebug() << "Saving template to file";
    objectTemplateAdm.saveVehicleTemplate(activeTemplateToSave(), "object/");
}

void saveActiveTemplateToTemporaryFile() {
    streamDebug() << "Saving template to temporary file";
    objectTemplateAdm.saveTemporaryVehicleTemplate(activeTemplateToSave(), "object/");
}

// ---- Template files -----------------------------------------------------------------------------

bool ObjectTemplateAdm::saveTemplate(const IObjectTemplate*, const std::string&) {
    // Never finished: the template writers (saveAllTemplates, saveTemplateToFile) save templates.
    vosk::zarn::printStub("saveTemplate", "Engine/ToolObject/ObjectTemplateAdm", 485);
    return false;
}

// Writes the flagged templates with their hierarchies to separate files first, then the master
// file: a run line for each separate file, followed by the templates that no separate file took
// in.
bool ObjectTemplateAdm::saveAllTemplates(const std::string& masterFile) {
    const auto& templates = templatesInCreationOrder();
    auto separate = [](const IObjectTemplate* t) { return t != nullptr && (t->getFlags() & SeparateFile) != 0; };
    // A remote user may not reach outside the game folder through a template's name either.
    if (!mayWriteSaveFile(masterFile, "saveAllTemplates")) return false;
    // All paths are checked before the first file is opened, so a refusal leaves every file as it
    // was.
    for (const IObjectTemplate* t : templates)
        if (separate(t) && !mayWriteSaveFile("object/" + t->getName() + ".con", "saveAllTemplates")) return false;

    // One set serves the whole save: a member written into one separate file is left out of later
    // ones and of the master file.
    WrittenNames written(StringHashFunc(), WrittenNameBuckets);
    // Collected in memory because the master file is opened only after the separate files are
    // done.
    std::string runLines = "rem\nrem *** Templates in separate files ***\nrem\n";
    for (const IObjectTemplate* t : templates) {
        // The walks never enter a flagged template's name, so a name found here was met earlier in
        // this same loop.
        if (!separate(t) || written.exists(t->getName())) continue;
        written.add(t->getName(), 0);
        const std::string path = "object/" + t->getName() + ".con";
        io::File file;
        if (!file.open(path, io::Create, io::Write, 0)) {
            streamWarning() << "Failed to create objecttemplate file \"" << path << "\"";
            continue;
        }
        saveTemplateHierarchy(file.getStream(), t, written);
        // Giving up here comes before the master file is opened, so the existing one stays
        // untouched.
        if (!file.close()) return false;
        // Only a file written and closed gets its line, for example "run object/Tank.con".
        runLines += "run " + path + "\n";
    }

    io::File master;
    if (!master.open(masterFile, io::Create, io::Write, 0)) return false;
    writeText(master.getStream(), runLines);
    // No descent is needed here, as members have entries of their own in the list. They come out
    // in creation order.
    for (const IObjectTemplate* t : templates) {
        if (t == nullptr || written.exists(t->getName())) continue;
        written.add(t->getName(), 0);
        writeTemplate(master.getStream(), t, "rem\nrem *** ", " ***\nrem\n");
    }
    return master.close();
}

// Saves one flagged template and its hierarchy, sorted by category, in a folder under SavedObjects
// named after the requested name.
bool ObjectTemplateAdm::saveTemplateToFile(const std::string& name, const std::string&) {
    WrittenNames written(StringHashFunc(), WrittenNameBuckets);
    const IObjectTemplate* t = objectTemplateManager != nullptr ? objectTemplateManager->getTemplate(name) : nullptr;
    if (t == nullptr) {
        streamWarning() << "Template not found: " << name;
        return false;
    }
    const std::string folder = "SavedObjects/" + name + "/";
    if ((t->getFlags() & SeparateFile) == 0) return false;
    written.add(t->getName(), 0);
    static const char* const fileNames[3] = {"Objects.con", "Physics.con", "Weapons.con"};
    // All three paths must pass before any file is opened, so a refusal cannot leave a partly
    // written set.
    for (const char* fileName : fileNames)
        if (!mayWriteSaveFile(folder + fileName, "saveTemplateToFile")) return false;
    io::File files[3];
    // The order of fileNames must match the stream parameters of saveTemplateHierarchy2: objects,
    // physics, weapons. All three files are created even if a category turns out empty.
    for (int i = 0; i < 3; ++i) {
        if (!files[i].open(folder + fileNames[i], io::Create, io::Write, 0)) {
            streamWarning() << "Not a valid filename: ";
            return false;  // the files opened so far close with their handles, emptied
        }
    }
    saveTemplateHierarchy2(files[0].getStream(), files[1].getStream(), files[2].getStream(), t, written);
    bool whole = true;
    // close() stands on the left of && so that every file is closed even after an earlier one
    // failed.
    for (int i = 0; i < 3; ++i) whole = files[i].close() && whole;
    return whole;
}

// ---- The flat script of the templates in use ----------------------------------------------------

namespace {

// The growing list of content files, each once whatever its letter case.
class FileList {
public:
    // The first spelling is kept and later ones that differ only in case are dropped, so a file
    // stays at the place where it was first added.
    void add(const std::string& file) {
        for (const std::string& known : mFiles)
            if (equalsIgnoreCase(known, file)) return;
        mFiles.push_back(file);
    }
    // Only non-empty names below the content root's objects folder.
    void addObjectFile(const std::string& file) {
        // The size is tested before the prefix is cut. "OBJECTS/x.con" passes; "object/x.con" does
        // not, as its seventh character is the slash.
        if (!file.empty() && file.size() >= 8 && equalsIgnoreCase(file.substr(0, 8), "objects/")) add(file);
    }
    const std::vector<std::string>& files() const { return mFiles; }

private:
    // In order of first addition, which is also the order the files are copied in.
    std::vector<std::string> mFiles;
};

// Adds the files of one AI registry, or none when the registry has no instance. They go through
// add, so the objects folder rule does not apply to them.
template <class T>
void addAiFiles(FileList& list) {
    // Through the registry's header-only face: no symbol of the AI is needed.
    const qv::ai::TemplateLookup<T>* lookup = qv::ai::TemplateLookup<T>::instance;
    if (lookup == nullptr) return;
    std::list<std::string> files;
    lookup->getAllUsedTemplateFiles(files);
    for (const std::string& file : files) list.add(file);
}

}  // namespace

// Gathers the script files behind the templates in use, each once, and copies them with their
// includes into one script. The output is opened first, so a refused path ends the call before
// anything is gathered.
bool ObjectTemplateAdm::saveAllUsedTemplates(const std::string& fileName) const {
    io::File output;
    if (!openSaveFile(output, fileName, "saveAllUsedTemplates")) return false;

    std::vector<const IObjectTemplate*> used;
    used.reserve(2000);
    if (objectTemplateManager != nullptr) objectTemplateManager->getAllUsedTemplates(used);
    streamWarning() << "saveAllUsedTemplates found:" << used.size();
    FileList list;
    for (const IObjectTemplate* t : used) {
        const std::string name = t->getName();
        // The manager needs no test here: without one the list stayed empty and the loop does not
        // run.
        const std::string file = objectTemplateManager->getWorkingFolderAndFile(name);
        streamWarning() << name << ": " << file << "\n";
        list.addObjectFile(file);
    }
    // Object templates come first, then geometries, networkables and AI files; a file shared by
    // two kinds keeps its earlier place.
    if (geom::geometryTemplateManager != nullptr)
        for (geom::IGeometryTemplate* g : geom::geometryTemplateManager->getAllUsedTemplates())
            if (g != nullptr) list.addObjectFile(geom::geometryTemplateManager->getWorkingFolderAndFile(g));
    if (io::networkableInfoManager != nullptr)
        for (const io::INetworkableInfo* info : io::networkableInfoManager->getAllUsedTemplates())
            if (info != nullptr)
                list.addObjectFile(io::networkableInfoManager->getWorkingFolderAndFile(info->getName()));
    addAiFiles<qv::ai::AIObjectMaker>(list);
    addAiFiles<qv::ai::AITemplatePlugIn>(list);
    addAiFiles<qv::ai::KitTemplate>(list);
    addAiFiles<qv::ai::AIWeaponMaker>(list);

    for (const std::string& file : list.files()) addFile(file, output);
    // Every copied file leaves the working path at its own folder, so the script ends by clearing
    // it.
    writeText(output.getStream(), "console.workingPath \"\"\r\n");
    return output.close();
}

// ---- The copier ---------------------------------------------------------------------------------

namespace {

// The size test keeps a line shorter than the word from matching. Only the beginning is compared;
// nothing is asked of what follows the word.
bool beginsWithNoCase(std::string_view line, std::string_view word) {
    return line.size() >= word.size() && equalsIgnoreCase(std::string(line.substr(0, word.size())), std::string(word));
}

// Include chains are as deep as the console nests scripts.
constexpr size_t MaxIncludeDepth = 32;

// The scripts being copied, outermost first.
std::vector<std::string>& copyChain() {
    // Shared by all nested addFile calls, which is how an inner call knows the scripts that led to
    // it.
    static std::vector<std::string> chain;
    return chain;
}

// Keeps the separator, so a file name can be appended directly: "Objects/A/x.con" gives
// "Objects/A/". A backslash is looked for first and a slash counts only if there is none. A bare
// file name gives an empty folder.
std::string folderOf(const std::string& path) {
    size_t cut = path.rfind('\\');
    if (cut == std::string::npos) cut = path.rfind('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Appends in pieces of up to 64 KB until a read brings nothing.
bool readWhole(io::File& file, std::string& text) {
    char buffer[65536];
    for (;;) {
        const uint32_t n = file.read(buffer, sizeof buffer);
        if (n == 0) break;
        text.append(buffer, n);
    }
    return true;
}

// Writes one script's lines to the output. It holds references to the path, folder and output, so
// all three must outlive it; in addFile they do.
class FileCopySink final : public ScriptCopySink {
public:
    FileCopySink(const std::string& path, const std::string& folder, io::File& output)
        : mPath(path), mFolder(folder), mOutput(output) {}

    void workingPath() { write("console.workingPath " + mFolder); }
    void copyLine(const std::string& line) override { write(line); }
    void include(const std::string& name) override {
        // Names are taken relative to the including script's folder. This calls addFile again, so
        // the included text lands exactly where the include line stood.
        addFile(mFolder + name, mOutput);
        // The included script has set the working path to its own folder; without this the lines
        // after the include would run against the wrong one.
        workingPath();
    }
    void lineTooLong(size_t lineNumber) override {
        streamWarning() << "addFile: line " << lineNumber << " of " << mPath << " is longer than " << MaxScriptLine
                        << " characters; left out";
    }
    // Counts this script's own lines, working path lines included. An included script has its own
    // sink and reports its own count.
    size_t linesWritten() const { return mLines; }

private:
    void write(const std::string& line) {
        // Every line leaves with a carriage return and line feed, whatever ending it had in the
        // source.
        const std::string text = line + "\r\n";
        mOutput.write(text.data(), uint32_t(text.size()));
        ++mLines;
    }

    const std::string& mPath;
    const std::string& mFolder;
    io::File& mOutput;
    size_t mLines = 0;
};

}  // namespace

void copyScriptLines(std::string_view text, ScriptCopySink& sink) {
    size_t lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Without a line feed end is npos and the rest of the text is taken, so a last line with
        // no ending is still handled.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before anything is skipped, so a reported number matches the line in the source
        // file.
        ++lineNumber;
        // Taken off before the length test, so 4095 characters plus a carriage return still fit.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Tested ahead of the comment rule, so an overlong comment line is reported too.
        if (line.size() > MaxScriptLine) {
            sink.lineTooLong(lineNumber);
            continue;
        }
        // Leading blanks are not stripped: an indented "rem" line is copied like any other.
        if (line.empty() || beginsWithNoCase(line, "rem")) continue;
        if (beginsWithNoCase(line, "include")) {
            // "include" has seven characters and the eighth is skipped as the separator: "include
            // guns.con" gives "guns.con", and "include " gives an empty name.
            sink.include(line.size() > 8 ? std::string(line.substr(8)) : std::string());
            continue;
        }
        sink.copyLine(std::string(line));
    }
}

// Copies one script and, through the sink, whatever it includes. Refused or unreadable scripts are
// skipped with a warning, and the rest of the copy goes on.
void addFile(const std::string& path, io::File& output) {
    if (path.empty()) return;
    auto& chain = copyChain();
    // Only scripts still being copied are compared, so two scripts may each include the same third
    // one and it is copied both times. Paths are compared as spelled, apart from case.
    for (const std::string& open : chain) {
        if (equalsIgnoreCase(open, path)) {
            streamWarning() << "addFile: " << path << " includes itself; not copied again";
            return;
        }
    }
    // With 32 scripts in progress the next level is refused, which bounds the recursion even where
    // differing spellings hide a loop.
    if (chain.size() >= MaxIncludeDepth) {
        streamWarning() << "addFile: " << path << " is included more than " << MaxIncludeDepth
                        << " levels deep; not copied";
        return;
    }
    io::File input;
    if (!input.open(path, io::Open, io::Read, 0)) {
        // Looked up only for the warning, to tell a missing file from one that would not open.
        const bool exists = io::fileManager != nullptr && io::fileManager->fileExists(path);
        streamWarning() << "addFile could not open:" << path << " exists: " << (exists ? 1 : 0);
        return;
    }
    streamWarning() << "addFile:" << path;
    std::string text;
    readWhole(input, text);
    // Closed before the lines are walked, so nested includes do not keep a row of input files
    // open.
    input.close();

    const std::string folder = folderOf(path);
    FileCopySink sink(path, folder, output);
    // Comes before the script's first line, since its commands may name files relative to its
    // folder.
    sink.workingPath();
    // Has to surround copyScriptLines, because the nested addFile calls happen inside it. Every
    // return above comes before the push, so pushes and pops stay paired.
    chain.push_back(path);
    copyScriptLines(text, sink);
    chain.pop_back();
    streamWarning() << "Done: " << sink.linesWritten() << " lines written";
}

}  // namespace vosk::zarn::tool
