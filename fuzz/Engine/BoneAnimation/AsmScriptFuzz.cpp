// Arbitrary text run line by line as an animation states script on a console with the console's and
// the animation module's commands; the sample's idle animation is loadable. Inputs whose first byte
// is odd run as lines of a remote user, so the file names also reach the game-folder check. Then
// the machine lists its states and writes its three speed scripts into a scratch folder. Those are
// read back: every speed is moved away, the scripts run through the same commands, and the scripts
// written again must equal the first ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "../IoFile/FileFuzzSupport.h"
#include "../../ScriptLines.h"
#include "Engine/BoneAnimation/AnimModule.h"
#include "Engine/BoneAnimation/AnimationManager.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PathCheck.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using vosk::anim::AnimationStateMachine;

namespace {

const char* const kSampleAnimation = "Animations/3P/Lb_Idle.anim";
const char* const kScripts[] = {vosk::anim::firstPersonTweakingScript, vosk::anim::thirdPersonTweakingScript,
                                vosk::anim::miscTweakingScript};

// The game folder's files in memory. The animation cache can be written but is never found for
// reading: a cache once read closes the process to animation files for good, and the cache's
// reading has its own target (animation_cache_fuzz).
class AnimationFolder : public korrin_fuzz::MemoryFolder {
public:
    io::IStream* open(const std::string& name, io::FileMode mode, io::FileAccess access, uint32_t flags) override {
        if (mode == io::Open && name == vosk::anim::cacheFileName) return nullptr;
        return MemoryFolder::open(name, mode, access, flags);
    }
};

std::string readDiskFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The three speed scripts as the machine writes them, one after another.
std::string writeScripts(const AnimationStateMachine& machine) {
    machine.writeAnimationSpeedChanges();
    std::string text;
    for (const char* script : kScripts) text += readDiskFile(script) + "\n--\n";
    return text;
}

// Runs the lines on a console of their own that echoes no errors and knows the main console's
// constants (the animation module's among them).
void run(const std::string& lines) {
    io::OldConsole console;
    console.setEchoErrors(false);
    if (const auto* main = dynamic_cast<const io::ScriptInterpreter*>(io::mainConsole))
        for (const auto& [name, value] : main->getLevel(0).mConstants) console.addConstant(name, value);
    std::string result;
    console.executeLine(lines, result, false, false, false, false, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static AnimationFolder* folder = [] {
        korrin_fuzz::setUpFileModule();  // with quiet channels
        io::registerConsoleAndUtilsCommands();
        auto* animation = new animationTools::AnimModule();
        animation->init();
        animation->release();
        auto* memory = new AnimationFolder();
        auto* files = new io::FileManager();
        files->setBaseSystem(memory);
        io::fileManager = files;
        return memory;
    }();
    static const std::string sampleAnimation = readDiskFile(KORRIN_SAMPLE_ANIMATION);
    // The speed scripts go to the working folder: a scratch folder of this process while an input
    // runs (libFuzzer names its own files relative to the folder it was started in).
    static const std::filesystem::path home = std::filesystem::current_path();
    // Never destroyed: the exit handler that removes the folder runs after the destructors of the
    // statics made before it was registered.
    static const std::string* const scratch = [] {
        char pattern[] = "/tmp/korrin-asm-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) std::abort();
        std::filesystem::create_directory(std::filesystem::path(made) / "Animations");
        auto* folder = new std::string(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*scratch, ignored);
        });
        return folder;
    }();
    if (size > 8192) return 0;
    const size_t end = korrin_fuzz::lengthOfLines(data, size, 64);
    std::string text(reinterpret_cast<const char*>(data), end);
    if (text.empty() || text.back() != '\n') text += '\n';

    std::filesystem::current_path(*scratch);
    folder->clear();
    folder->put(kSampleAnimation, sampleAnimation.data(), sampleAnimation.size());
    if (size > 0 && (data[0] & 1) != 0) {
        io::RemoteRequestScope remote;
        run(text);
    } else {
        run(text);
    }

    if (AnimationStateMachine* machine = AnimationStateMachine::getActiveAnimationStateMachine()) {
        machine->list();
        const std::string written = writeScripts(*machine);
        for (int i = 0; i < machine->getNumStates(); ++i)
            machine->getState(i)->changeAnimationSpeed(0.375f, -0.625f);
        std::string again;
        for (const char* script : kScripts) again += readDiskFile(script);
        run(again);
        if (writeScripts(*machine) != written) __builtin_trap();
    }
    AnimationStateMachine::close();
    std::filesystem::current_path(home);
    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    Debug::flushPending();
    return 0;
}
