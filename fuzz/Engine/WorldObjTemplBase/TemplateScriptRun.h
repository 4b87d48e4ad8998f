#pragma once
// What the template-script fuzz targets share: running text as script lines on a console of its
// own, and saving every template of the manager as script lines.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/ClassManager.h"
#include "Engine/Core/CoreModule.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/MemStream.h"
#include "Engine/WorldObjTemplBase/BundleTemplate.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObjTemplBase/ObjectTemplateManager.h"
#include "Engine/WorldObjTemplBase/RotationalBundleTemplate.h"
#include "Engine/WorldObject/ObjectManager.h"
#include "Engine/WorldObject/ObjectModule.h"
#include "Engine/WorldObject/WorldModule.h"
#include "Engine/WorldPhysics/PhysicsModule.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"
#include "../../SeenTexts.h"

namespace template_script {

using namespace vosk::zarn;
using namespace vosk::zarn::world;

// Whether a template is saved; null saves every template.
using SaveFilter = bool (*)(const IObjectTemplate&);

// Every template of the manager (that `keep` keeps), in creation order, as script lines; a template
// whose saving fails adds nothing. The stream that takes each template's lines in turn and the text
// are kept from call to call, so that saving allocates nothing once they have grown; the text is
// good until the next call.
inline const std::string& saveAll(SaveFilter keep = nullptr) {
    static std::string text;
    static auto* stream = new io::MemStream();
    text.clear();
    for (uint32_t id = 0;; ++id) {
        const IObjectTemplate* t = objectTemplateManager->getTemplate(id);
        if (t == nullptr) break;
        if (keep != nullptr && !keep(*t)) continue;
        stream->clear();
        if (const_cast<ObjectTemplate*>(static_cast<const ObjectTemplate*>(t))
                ->makeScript(static_cast<io::IMemStream*>(stream)))
            text.append(reinterpret_cast<const char*>(stream->getPtr()), stream->getSize());
    }
    return text;
}

// The lines of an input that run: a few dozen templates with their properties reach every
// template command, its checks and what saving writes; more lines only repeat that work.
inline constexpr int MaxInputLines = 64;

// A console for template scripts: it echoes no errors and knows the constants the modules gave the
// main console, where the server runs template scripts.
inline void takeMainConstants(io::OldConsole& console) {
    console.setEchoErrors(false);
    if (const auto* main = dynamic_cast<const io::ScriptInterpreter*>(io::mainConsole))
        for (const auto& [name, value] : main->getLevel(0).mConstants) console.addConstant(name, value);
}

// The text's first `maxLines` lines run on a console of their own, which shows and keeps nothing:
// echoing and the history are the console's own work, not the templates'. It knows the main
// console's constants. A last line without a line feed runs too.
inline void runLines(std::string_view text, int maxLines) {
    size_t end = 0;
    for (int lines = 0; lines < maxLines && end < text.size(); ++lines) {
        const size_t feed = text.find('\n', end);
        end = feed == std::string_view::npos ? text.size() : feed + 1;
    }
    if (end == 0) return;
    std::string lines;
    lines.reserve(end + 1);
    lines.append(text.substr(0, end));
    if (lines.back() != '\n') lines += '\n';
    io::OldConsole console;
    takeMainConstants(console);
    std::string result;
    console.executeLine(lines, result, false, false, false, false, false);
}

// Once a process: output into a sink, the core and object modules, an object manager, the world
// commands, and the template-base module: its template classes, which the manager makes its
// templates of, and its commands on the main console.
inline void setUpWorld() {
    static std::ostringstream sink;
    setChannelStream(&sink);
    auto* core = new vosk::zarn::Module();
    classManager->registerServer(core);
    core->release();
    classManager->setDefaultClass(IID_IMemoryPool, CID_MemoryPool);
    auto* objects = new ObjectModule();
    classManager->registerServer(objects);
    objects->init();
    objectManager = static_cast<ObjectManager*>(ObjectManager::create(IID_IObjectManagerForImpl, nullptr));
    mainConsoleObjects.registerConsoleObjects(worldModuleCommandList());
    // The grip names a template's script uses, as the physics module publishes them.
    for (const PhysicsModule::GripConstant& grip : PhysicsModule::gripConstants)
        io::addConstantHelper(grip.name, grip.value);
    // The input names, as the input module publishes them (the rotational bundles write them).
    for (int input = 0; input <= io::PINumInput; ++input) {
        std::ostringstream name;
        name << static_cast<io::PlayerInputMap>(input);
        if (!name.str().empty()) io::addConstantHelper(name.str(), unsigned(input));
    }
    auto* templates = new ObjTemplBaseModule();
    classManager->registerServer(templates);
    templates->init();
    templates->release();
}

// An empty template manager, as new, with the base classes and those `registerMore` adds. The
// manager is made once: after that its templates are deleted and its numbering starts again at 0,
// which leaves it as a new one would be (scripts register no classes) without making its index.
inline void freshTemplateManager(void (*registerMore)(IObjectTemplateManager&) = nullptr) {
    if (objectTemplateManager != nullptr) {
        static_cast<ObjectTemplateManager*>(objectTemplateManager)->deleteAllAndRestartIds();
        return;
    }
    objectTemplateManager =
        static_cast<IObjectTemplateManager*>(ObjectTemplateManager::create(IID_IObjectTemplateManager, nullptr));
    registerBaseTemplateClasses(*objectTemplateManager);
    if (registerMore != nullptr) registerMore(*objectTemplateManager);
    // A target whose base kinds cannot be made reaches none of their commands: it stops at once.
    auto& manager = *static_cast<ObjectTemplateManager*>(objectTemplateManager);
    for (const char* kind :
         {"Bundle", "Camera", "EntryPoint", "RotationalBundle", "SimpleObject", "SpawnPoint", "FreeCamera"}) {
        if (manager.createTemplate(std::string(kind), std::string("kindCheck")) == nullptr) {
            std::fprintf(stderr, "template kind %s cannot be made\n", kind);
            std::abort();
        }
        manager.deleteAllAndRestartIds();
    }
}

using korrin_fuzz::seenBefore;

// A console that reports every line it refuses: run with its results shown and its errors not
// echoed, it shows a refused line's message as "Error: " and the message.
class RefusalCheckingConsole final : public io::OldConsole {
public:
    void output(const std::string& text) override {
        if (text.compare(0, 7, "Error: ") == 0) refused = text;
    }
    std::string refused;
};

// Runs the saved text line by line; aborts, naming the line, when the console refuses one.
inline void readBackChecked(const std::string& saved) {
    RefusalCheckingConsole console;
    takeMainConstants(console);
    std::string result;
    for (size_t start = 0; start < saved.size();) {
        size_t end = saved.find('\n', start);
        end = end == std::string::npos ? saved.size() : end + 1;
        const std::string line = saved.substr(start, end - start);
        start = end;
        console.executeLine(line.back() == '\n' ? line : line + '\n', result, false, true, false, false, false);
        if (!console.refused.empty()) {
            std::fprintf(stderr, "saved line refused on reading back: %s -> %s\n", line.c_str(),
                         console.refused.c_str());
            std::abort();
        }
    }
}

// Aborts, showing both texts, when the text read back saved differently.
inline void checkSavesAgain(const std::string& saved, const std::string& again) {
    if (again == saved) return;
    std::fprintf(stderr, "the saved text read back saves differently:\n--- first\n%s--- second\n%s", saved.c_str(),
                 again.c_str());
    std::abort();
}

// The input run as script lines, what that made saved and read back into a fresh manager, and
// saved once more. A saved text is read back on a fresh manager, so reading back the same text
// again does the same work: each is read back once (most inputs save a text seen before, and the
// read-back was half an input's time). With `checked`, every saved line must read back and the
// second save must equal the first: it aborts otherwise, naming the line or showing both texts.
inline void runSaveAndReadBack(const uint8_t* data, size_t size,
                               void (*registerMore)(IObjectTemplateManager&) = nullptr, bool checked = false) {
    freshTemplateManager(registerMore);
    runLines(std::string_view(reinterpret_cast<const char*>(data), size), MaxInputLines);
    // A copy: saving again below reuses the text.
    static std::string saved;
    saved = saveAll();
    if (seenBefore(saved)) return;
    freshTemplateManager(registerMore);
    if (!checked) {
        runLines(saved, INT_MAX);
        (void)saveAll();
        return;
    }
    readBackChecked(saved);
    checkSavesAgain(saved, saveAll());
}

// The input run as script lines, what that made (the templates `keep` keeps) saved, read back into
// a fresh manager and saved, and that text read back and saved once more. Every saved line must read
// back, and the last two saves must be equal: it aborts otherwise, naming the line or showing both
// texts. The first save may differ from the second: reading back rounds what a text cannot hold (a
// value of more than six digits), and a kind may change a setting when it is first used. `made`, if
// given, runs on the templates the input made, before they are saved.
inline void runSaveAndReadBackTwice(const uint8_t* data, size_t size, void (*registerMore)(IObjectTemplateManager&),
                                    SaveFilter keep, void (*made)() = nullptr) {
    freshTemplateManager(registerMore);
    runLines(std::string_view(reinterpret_cast<const char*>(data), size), MaxInputLines);
    if (made != nullptr) made();
    static std::string saved;
    saved = saveAll(keep);
    if (seenBefore(saved)) return;
    freshTemplateManager(registerMore);
    readBackChecked(saved);
    saved = saveAll(keep);
    freshTemplateManager(registerMore);
    readBackChecked(saved);
    checkSavesAgain(saved, saveAll(keep));
}

// Forgets the input's templates and output.
inline void endInput() {
    objectTemplateManager->deleteAll();
    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    Debug::flushPending();
}

// The number of objects a template's object would be made of, counted up to `limit` (a bundle
// that contains itself counts as over it).
inline size_t objectCount(const IObjectTemplate* t, size_t limit, int depth = 0) {
    if (t == nullptr) return 0;
    if (depth > 16) return limit;
    size_t count = 1;
    auto* bundle =
        static_cast<BundleTemplate*>(const_cast<IObjectTemplate*>(t)->queryImplementation(CID_BundleTemplate));
    if (bundle == nullptr) return count;
    for (int i = 0; i < bundle->getNoTemplates() && count < limit; ++i)
        count += objectCount(objectTemplateManager->getTemplate(bundle->getTemplate(i)), limit - count, depth + 1);
    return count < limit ? count : limit;
}

}  // namespace template_script
