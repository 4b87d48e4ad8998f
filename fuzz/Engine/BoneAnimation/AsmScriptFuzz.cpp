// Arbitrary text run line by line as an animation states script on a console with the console's and
// the animation module's commands; the sample's idle animation is loadable. Inputs whose first byte
// is odd run as lines of a remote user, so the file names also reach the game-folder check. Then
// the machine lists its states and writes its three speed scripts into a scratch folder. Those are
// read back: every speed is moved away, the scripts run through the same commands, and the scripts
// written again must equal the first ones. Last, four instances start in states of the machine the
// input chose and are driven for 200 steps with input of every kind (NaN, infinities and huge values
// among them), steps of 0 to 100 seconds and slots that exist and do not, posing the sample skeleton;
// halfway the script runs again, so a machine it makes anew replaces the one the instances entered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "../IoFile/FileFuzzSupport.h"
#include "../../ScriptLines.h"
#include "SampleSkeleton.h"
#include "Engine/BoneAnimation/AnimModule.h"
#include "Engine/BoneAnimation/AnimationManager.h"
#include "Engine/BoneAnimation/AnimationStateMachine.h"
#include "Engine/Io/FileManager.h"
#include "Engine/Io/PlayerInput.h"
#include "Engine/Io/PathCheck.h"
#include "engine/console/ConsoleCommands.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using vosk::anim::AnimationStateMachine;
using vosk::anim::AnimationStateMachineInstance;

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

// A small generator seeded by the input, so that a run repeats.
struct Draw {
    uint64_t state;
    uint32_t operator()(uint32_t n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33) % n;
    }
};

float anyValue(Draw& draw) {
    static const float values[] = {0.0f,
                                   0.3f,
                                   0.5f,
                                   1.0f,
                                   -1.0f,
                                   1e30f,
                                   -1e30f,
                                   std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity()};
    const uint32_t pick = draw(12);
    if (pick < 10) return values[pick];
    return static_cast<float>(draw(2001)) / 1000.0f - 1.0f;
}

// Four instances driven through every operation for 200 steps.
void driveInstances(const std::string& lines, uint64_t seed) {
    static const float steps[] = {0.0f, 1e-6f, 1.0f / 30.0f, 1.0f, 100.0f};
    static const int slots[] = {0, 1, AnimationStateMachineInstance::kAutomaticSlot, 7};
    static const char* const suffixes[] = {"", "_Knife", "_POSE_"};
    Draw draw{seed};
    std::srand(static_cast<unsigned>(seed));
    vosk::anim::Skeleton* skeleton = korrin_fuzz::sampleSkeleton();
    const auto stateCount = [] {
        const AnimationStateMachine* machine = AnimationStateMachine::getActiveAnimationStateMachine();
        return machine != nullptr ? static_cast<uint32_t>(machine->getNumStates()) : 0u;
    };
    AnimationStateMachineInstance instances[4];
    for (AnimationStateMachineInstance& instance : instances) instance.reset(static_cast<int>(draw(stateCount() + 1)));
    io::PlayerInput input;
    Mat4 shake;
    for (int step = 0; step < 200; ++step) {
        if (step == 100) run(lines);
        for (int k = draw(4); k > 0; --k) input.set(static_cast<int>(draw(io::PINumInput)), anyValue(draw));
        const float dt = steps[draw(5)];
        for (AnimationStateMachineInstance& instance : instances) {
            const int slot = slots[draw(4)];
            float speeds[3];
            instance.checkTransitions(input, speeds[0], speeds[1], speeds[2]);
            instance.checkTransitions();
            instance.updateState(dt, slot, suffixes[draw(3)]);
            instance.updateAnimations(*skeleton, slot, -1);
            if (draw(8) == 0) instance.forceUpdateAnimations(*skeleton, slot, -1);
            instance.getCameraShakeTransform(shake, dt);
            switch (draw(16)) {
                case 0: instance.setCurrentState(static_cast<int>(draw(stateCount() + 3)) - 2); break;
                case 1: instance.reset(static_cast<int>(draw(stateCount() + 1))); break;
                case 2: instance.setStartTime(anyValue(draw)); break;
                case 3: instance.setBlend(0.0f); break;
                case 4: instance.changeAnimationSpeed(anyValue(draw), anyValue(draw)); break;
                default: break;
            }
            instance.getSoundTrigger();
            instance.getOtherState(static_cast<int>(draw(3)));
            instance.getCurrentState(speeds[0], speeds[1], speeds[2]);
            instance.getCurrentStateFlags();
        }
        skeleton->transform(nullptr, -1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static AnimationFolder* folder = [] {
        korrin_fuzz::setUpFileModule();  // with quiet channels
        io::registerConsoleAndUtilsCommands();
        vosk::anim::Skeleton::initMemory();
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
        for (int i = 0; i < machine->getNumStates(); ++i) machine->getState(i)->changeAnimationSpeed(0.375f, -0.625f);
        std::string again;
        for (const char* script : kScripts) again += readDiskFile(script);
        run(again);
        if (writeScripts(*machine) != written) __builtin_trap();
    }
    uint64_t seed = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 1099511628211ull;
    driveInstances(text, seed);
    AnimationStateMachine::close();
    std::filesystem::current_path(home);
    static_cast<std::ostringstream&>(channelStream()).str(std::string());
    Debug::flushPending();
    return 0;
}
