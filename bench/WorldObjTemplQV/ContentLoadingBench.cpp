// What loading game content costs: a generated mod of about 2,000 templates of the nineteen game
// kinds, every template command of its kind set on each (names of other templates, enumeration
// words, random distributions), read through the console's `run`. The baseline in the same run
// reads the same file with every command it uses bound to a no-op binding of the same name and
// argument types: the same lookups and argument parsing, no template made and nothing stored.
// Prints lines per second and the ratio of the two.
#include <benchmark/benchmark.h>

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../BaselineRatioReporter.h"
#include "../BenchScriptFolder.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/WorldObjTemplBase/ObjTemplBaseModule.h"
#include "Engine/WorldObjTemplBase/SimpleWorld.h"
#include "Engine/WorldObject/WorldModule.h"
#include "WorldObjTemplQV/GameModuleSetUp.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "WorldObjTemplQV/ObjTemplQVModule.h"
#include "engine/console/ConsoleObjects.h"
#include "engine/console/OldConsole.h"

using namespace vosk::zarn;
using namespace vosk::zarn::world;

namespace {

constexpr int kTemplatesPerKind = 106;  // 2,014 templates in all

struct Kind {
    const char* name;
    const GameBindingList* commands;
};
// The nineteen kinds with the template commands of each.
const Kind kKinds[] = {
    {"Item", &itemTemplateCommands},
    {"Kit", &kitTemplateCommands},
    {"AnimatedBundle", &animatedBundleTemplateCommands},
    {"QVSoldier", &soldierTemplateCommands},
    {"FireArms", &fireArmsTemplateCommands},
    {"HandFireArms", &handFireArmsTemplateCommands},
    {"Projectile", &projectileTemplateCommands},
    {"FireArmsBundle", &fireArmsBundleTemplateCommands},
    {"Flag", &flagTemplateCommands},
    {"FlagBase", &flagBaseTemplateCommands},
    {"ObjectSpawner", &objectSpawnerTemplateCommands},
    {"PlayerControlObject", &playerControlObjectTemplateCommands},
    {"SeatObject", &seatObjectTemplateCommands},
    {"KitPart", &kitPartTemplateCommands},
    {"SupplyDepot", &supplyDepotTemplateCommands},
    {"ControlPoint", &controlPointTemplateCommands},
    {"SonarObject", &sonarObjectTemplateCommands},
    {"Obstacle", &obstacleTemplateCommands},
    {"AreaObject", &areaObjectTemplateCommands},
};

// ---- The no-op bindings ----

bool gBaseline = false;
// The kind that the baseline's latest "ObjectTemplate.create" named (an index of kKinds), or -1.
int gBaselineKind = -1;

int kindIndex(const std::string& name) {
    for (size_t i = 0; i < std::size(kKinds); ++i)
        if (name == kKinds[i].name) return int(i);
    return -1;
}

// A command of the same name, kind and argument types as a real one: it parses its arguments as
// the real one does (through it) and runs nothing. Active only while the baseline runs, and a
// template command only while the template made last is of its kind, as the real one is; it is
// filed before the real command, so that then it is the one found. The no-op of
// "ObjectTemplate.create" keeps the kind its first argument names.
class NoopBinding final : public ConsoleObjectBaseImpl {
public:
    NoopBinding(ConsoleObject* real, int kind, bool isCreate)
        : ConsoleObjectBaseImpl(real->getObjectName(), real->getFunctionName()),
          mReal(static_cast<ConsoleObjectBaseImpl*>(real)), mKind(kind), mIsCreate(isCreate) {
        mType = real->getType();
        mAccess = real->getAccess();
        mMinNoArgs = real->getMinNoArgs();
        mMaxNoArgs = real->getMaxNoArgs();
        mReturnType = real->getReturnType();
        for (int i = 0; i < mMaxNoArgs; ++i) {
            mArgTypes[i] = real->getArgType(i);
            mArgNeedsParsing[i] = mReal->getArgNeedsParsing(i);
        }
        mIsDynamic = real->isDynamic();
    }
    bool isObjectActive() const override { return gBaseline && (mKind < 0 || mKind == gBaselineKind); }
    void setArgFromString(int index, const std::string& text) override {
        mReal->setArgFromString(index, text);
        if (mIsCreate && index == 1) gBaselineKind = kindIndex(text);
    }

private:
    ConsoleObjectBaseImpl* mReal;
    int mKind;
    bool mIsCreate;
};

std::list<ConsoleObject*> gNoops;
std::vector<std::unique_ptr<NoopBinding>> gNoopStore;

void addNoop(ConsoleObject* real, int kind, bool isCreate = false) {
    gNoopStore.push_back(std::make_unique<NoopBinding>(real, kind, isCreate));
    gNoops.push_back(gNoopStore.back().get());
}

bool isTemplateCommand(ConsoleObject* b, const char* name) {
    return strcasecmp(b->getObjectName(), "ObjectTemplate") == 0 && std::string(b->getFunctionName()) == name;
}

// Files the no-ops of every command the mod uses; before any real command is filed.
void registerNoops() {
    for (ConsoleObject* b : worldModuleCommandList())
        if (isTemplateCommand(b, "create")) addNoop(b, -1, true);
    for (ConsoleObject* b : objTemplBaseCommandList())
        if (isTemplateCommand(b, "addTemplate")) addNoop(b, -1);
    for (size_t k = 0; k < std::size(kKinds); ++k)
        for (ConsoleObject* b : *kKinds[k].commands) addNoop(b, int(k));
    mainConsoleObjects.registerConsoleObjects(gNoops);
}

// ---- The mod ----

constexpr int kBones = 4;

// A skeleton file of a chain of kBones bones named "bone 0" to "bone 3" (in scripts "bone_0"...),
// each 0.1 along x from its parent.
std::string chainSkeleton() {
    std::string bytes;
    auto u16 = [&](uint16_t v) { bytes += char(v & 0xff), bytes += char(v >> 8); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes += char((v >> (8 * i)) & 0xff);
    };
    auto f32 = [&](float f) {
        uint32_t v;
        std::memcpy(&v, &f, sizeof v);
        u32(v);
    };
    u32(1);
    u32(kBones);
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "bone " + std::to_string(i);
        u16(uint16_t(name.size() + 1));
        bytes += name;
        bytes += char(0);
        u16(i == 0 ? 0xffff : uint16_t(i - 1));
        const float x = i == 0 ? 0.0f : 0.1f;
        for (float f : {1.0f, 0.0f, 0.0f, x, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) f32(f);
    }
    return bytes;
}

// A value of the type as a content script writes it; texts name a template made before, or the
// skeleton file and its bones where a command reads those.
std::string argumentOf(const std::string& command, int position, const std::string& type,
                       const std::string& earlierName, const std::string& skeleton, const std::string& built,
                       int index) {
    if (command == "createSkeleton") return skeleton;
    // The skeleton a template builds from its bones is written to a file of the mod's folder.
    if (command == "buildSkeleton" || (command == "buildSkin" && position == 1)) return built;
    if (command == "bindToSkeletonPart" && type == "_STL::string") return "bone_" + std::to_string(index % kBones);
    if (command == "setSkeletonCollisionBone" && type == "_STL::string")
        return "bone_" + std::to_string(index % kBones);
    if (type == "int") return std::to_string(index % 3);
    if (type == "U32") return std::to_string(2 + index % 2);
    if (type == "float") return index % 2 ? "2.5" : "0.75";
    if (type == "bool") return index % 2 ? "1" : "0";
    if (type == "_STL::string") return earlierName;
    if (type == "Vec2") return "0.5/1.5";
    if (type == "Vec3" || type == "Math::Vec3") return "1/2.5/-0.5";
    if (type == "RandomDistribution") return index % 2 ? "CRD_UNIFORM/2/4/1" : "CRD_NONE/1/0/1";
    if (type == "vosk::zarn::world::AmmoBar") return "ABIconOnly";
    if (type == "vosk::zarn::world::AmmoType") return "ATIconAndHeatBar";
    if (type == "vosk::zarn::world::CrossHairType") return "CHTCrossHair";
    if (type == "vosk::zarn::world::ToolTipType") return "TTFighter";
    if (type == "vosk::zarn::world::VehicleCategory") return "VCAir";
    if (type == "vosk::zarn::world::VehicleType") return "VTSubmarine";
    if (type == "qv::KitType") return "KTMedic";
    return "x";
}

// The mod's lines: for each round, one template of every kind, each followed by its kind's
// commands in their order (a property in its set form). A soldier first gets a part, which its
// part settings need.
std::vector<std::string> modLines(const std::string& skeleton, const std::string& built) {
    std::vector<std::string> lines;
    std::string earlier = "Item_0";
    for (int round = 0; round < kTemplatesPerKind; ++round)
        for (const Kind& k : kKinds) {
            const std::string name = std::string(k.name) + "_" + std::to_string(round);
            lines.push_back("ObjectTemplate.create " + std::string(k.name) + " " + name);
            if (std::string(k.name) == "QVSoldier") lines.push_back("ObjectTemplate.addTemplate " + earlier);
            int index = round;
            for (ConsoleObject* b : *k.commands) {
                std::string line = std::string("ObjectTemplate.") + b->getFunctionName();
                for (int i = 0; i < b->getMaxNoArgs(); ++i)
                    line +=
                        " " + argumentOf(b->getFunctionName(), i, b->getArgType(i), earlier, skeleton, built, index++);
                lines.push_back(line);
            }
            earlier = name;
        }
    return lines;
}

bool touchesFiles(const std::string& line) {
    for (const char* command :
         {"ObjectTemplate.createSkeleton ", "ObjectTemplate.buildSkeleton ", "ObjectTemplate.buildSkin "})
        if (line.rfind(command, 0) == 0) return true;
    return false;
}

// The game world, the module's commands filed after the no-ops, and the mod in a folder that the
// file manager serves from the local disk.
class ContentSetUp {
public:
    ContentSetUp() {
        registerNoops();
        mWorld = std::make_unique<simple_world::SimpleWorld>();
        mGame = std::make_unique<korrin_test::GameModuleSetUp>();
        setChannelStream(&mDiscard);
        mFolder = std::make_unique<BenchScriptFolder>("content-bench");
        vosk::anim::Skeleton::initMemory();
        std::ofstream(mFolder->path("chain.ske"), std::ios::binary) << chainSkeleton();
        lines = modLines(mFolder->path("chain.ske"), mFolder->path("built.ske"));
        std::ofstream mod(path());
        for (const std::string& line : lines) mod << line << "\n";
        std::ofstream inMemory(path(false));
        for (const std::string& line : lines)
            if (!touchesFiles(line)) {
                inMemory << line << "\n";
                ++inMemoryLines;
            }
    }
    ~ContentSetUp() {
        mFolder.reset();
        objectTemplateManager->deleteAll();
        vosk::anim::Skeleton::closeMemory();
        mGame.reset();
        mWorld.reset();
    }
    ContentSetUp(const ContentSetUp&) = delete;
    ContentSetUp& operator=(const ContentSetUp&) = delete;

    // The whole mod, or the mod without the lines that read or write skeleton files.
    std::string path(bool withFiles = true) const {
        return mFolder->path(withFiles ? "templates.con" : "in-memory.con");
    }
    std::vector<std::string> lines;
    size_t inMemoryLines = 0;

private:
    std::ostream mDiscard{nullptr};
    std::unique_ptr<simple_world::SimpleWorld> mWorld;
    std::unique_ptr<korrin_test::GameModuleSetUp> mGame;
    std::unique_ptr<BenchScriptFolder> mFolder;
};

ContentSetUp& content() {
    static ContentSetUp setUp;
    return setUp;
}

void load(benchmark::State& state, bool baseline, bool withFiles) {
    ContentSetUp& c = content();
    io::OldConsole console;
    gBaseline = baseline;
    for (auto _ : state) {
        std::string result;
        console.run(c.path(withFiles), "", "", "", "", "", "", "", "", result);
        state.PauseTiming();
        objectTemplateManager->deleteAll();
        state.ResumeTiming();
    }
    gBaseline = false;
    const double lines = double(withFiles ? c.lines.size() : c.inMemoryLines);
    state.counters["lines/s"] = benchmark::Counter(lines * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["templates"] = double(kTemplatesPerKind) * double(std::size(kKinds));
}

// The whole mod; then the mod without its skeleton files (no skeleton read or written), which
// shows what the commands cost beside the disk.
void BM_Baseline_NoopCommands(benchmark::State& state) { load(state, true, true); }
void BM_Run_GeneratedMod(benchmark::State& state) { load(state, false, true); }
void BM_Baseline_NoopCommandsWithoutSkeletonFiles(benchmark::State& state) { load(state, true, false); }
void BM_Run_GeneratedModWithoutSkeletonFiles(benchmark::State& state) { load(state, false, false); }

// Every line of the mod finds its command with its argument count in both forms, and the real
// form makes every template. What the real form wrote on the channels is listed, each distinct
// message once with its count, so that a figure is never taken from a load that failed unseen.
bool answersAgree() {
    ContentSetUp& c = content();
    io::OldConsole console;
    std::ostringstream written;
    struct Restore {
        std::ostream* previous = &channelStream();
        ~Restore() { setChannelStream(previous); }
    } restore;
    for (bool baseline : {true, false}) {
        gBaseline = baseline;
        if (!baseline) setChannelStream(&written);
        std::list<std::string> lines(c.lines.begin(), c.lines.end()), results;
        console.executeLines(lines, results, false, false, false);
        Debug::flushPending();
        gBaseline = false;
        auto line = c.lines.begin();
        for (const std::string& result : results) {
            if (result.find("Unknown object or method") != std::string::npos ||
                result.find("arguments") != std::string::npos) {
                std::fprintf(stderr, "%s: %s answers %s\n", baseline ? "baseline" : "mod", line->c_str(),
                             result.c_str());
                return false;
            }
            if (line != c.lines.end()) ++line;
        }
    }
    std::map<std::string, int> messages;
    std::istringstream text(written.str());
    for (std::string message; std::getline(text, message);)
        if (!message.empty()) ++messages[message.substr(0, message.find_first_of("0123456789"))];
    for (const auto& [message, count] : messages)
        std::fprintf(stderr, "the mod wrote %d x %s\n", count, message.c_str());
    size_t made = 0;
    for (int round = 0; round < kTemplatesPerKind; ++round)
        for (const Kind& k : kKinds)
            if (objectTemplateManager->getTemplate(std::string(k.name) + "_" + std::to_string(round)) != nullptr)
                ++made;
    objectTemplateManager->deleteAll();
    if (made != size_t(kTemplatesPerKind) * std::size(kKinds)) {
        std::fprintf(stderr, "the mod made %zu templates\n", made);
        return false;
    }
    return true;
}

}  // namespace

BENCHMARK(BM_Baseline_NoopCommands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run_GeneratedMod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_NoopCommandsWithoutSkeletonFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Run_GeneratedModWithoutSkeletonFiles)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return runBenchmarksWithRatios(argc, argv, &answersAgree); }
