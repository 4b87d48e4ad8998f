// korrin_posetool SKELETON [--selector S] [--anim FILE TIME LOOPING WEIGHT]... [--ik POSITION X Y Z]...
//
// Loads the skeleton file and the animation files by path through the engine's file layer, applies
// each animation in the order given (LOOPING 0 or 1, the weight, and the bone selector given by the
// last --selector before it, -1 without one), gives the bones at the IK positions targets with the
// identity orientation, transforms the skeleton with no root and no depth limit, and prints one line
// per bone: position, registered name and absolute translation. A file that does not load ends the
// tool with status 1 after its loader's message.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Engine/BoneAnimation/BoneAnimation.h"
#include "Engine/BoneAnimation/Skeleton.h"
#include "Engine/Core/ClassManager.h"
#include "Engine/Core/Debug.h"
#include "Engine/Io/FileManager.h"
#include "Engine/IoFile/FileModule.h"
#include "Engine/IoFile/UnixFileSystem.h"

using vosk::anim::BoneAnimation;
using vosk::anim::BoneManager;
using vosk::anim::Skeleton;
using vosk::zarn::Mat4;
using vosk::zarn::Vec3;

namespace {

struct AnimUse {
    std::string file;
    float time = 0.0f;
    bool looping = false;
    float weight = 1.0f;
    int32_t selector = -1;
};

struct IkUse {
    int32_t position = 0;
    Vec3 target{0.0f, 0.0f, 0.0f};
};

int usage() {
    std::fprintf(stderr,
                 "usage: korrin_posetool SKELETON [--selector S] [--anim FILE TIME LOOPING WEIGHT]... "
                 "[--ik POSITION X Y Z]...\n");
    return 2;
}

bool number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// A value as "%.4f" prints it, with a value that rounds to zero printed without its sign.
std::string fixed4(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    if (std::strcmp(text, "-0.0000") == 0) return "0.0000";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::vector<AnimUse> anims;
    std::vector<IkUse> targets;
    int32_t selector = -1;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        double v[4];
        if (option == "--selector" && i + 1 < argc && number(argv[i + 1], v[0])) {
            selector = static_cast<int32_t>(std::strtol(argv[i + 1], nullptr, 0));
            i += 1;
        } else if (option == "--anim" && i + 4 < argc && number(argv[i + 2], v[0]) && number(argv[i + 3], v[1]) &&
                   number(argv[i + 4], v[2])) {
            anims.push_back({argv[i + 1], static_cast<float>(v[0]), v[1] != 0.0, static_cast<float>(v[2]), selector});
            i += 4;
        } else if (option == "--ik" && i + 4 < argc && number(argv[i + 1], v[0]) && number(argv[i + 2], v[1]) &&
                   number(argv[i + 3], v[2]) && number(argv[i + 4], v[3])) {
            targets.push_back({static_cast<int32_t>(v[0]),
                               Vec3(static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]))});
            i += 4;
        } else {
            return usage();
        }
    }

    auto* module = new vosk::zarn::io::FileModule();
    vosk::zarn::classManager->registerServer(module);
    module->release();
    auto* files = new vosk::zarn::io::FileManager();
    auto* disk = new vosk::zarn::io::UnixFileSystem();
    files->setBaseSystem(disk);
    vosk::zarn::io::fileManager = files;
    Skeleton::initMemory();

    int status = 0;
    {
        bool ok = false;
        Skeleton skeleton(argv[1], &ok, nullptr);
        std::vector<std::unique_ptr<BoneAnimation>> loaded;
        if (!ok) status = 1;
        for (size_t i = 0; status == 0 && i < anims.size(); ++i) {
            loaded.push_back(std::make_unique<BoneAnimation>(anims[i].file, &ok, nullptr));
            if (!ok) {
                std::fflush(stdout);
                std::fprintf(stderr, "korrin_posetool: %s did not load\n", anims[i].file.c_str());
                status = 1;
                break;
            }
            loaded.back()->setLooping(anims[i].looping);
            loaded.back()->applyOnSkeleton(skeleton, anims[i].time, anims[i].weight, anims[i].selector);
        }
        if (status == 0) {
            for (const IkUse& ik : targets) skeleton.applyIk(ik.position, ik.target, Mat4::getIdentity());
            skeleton.transform(nullptr, -1);
            for (int i = 0; i < skeleton.getBoneCount(); ++i) {
                const Mat4& m = skeleton.getBone(i).absoluteMatrix;
                const std::string& name = BoneManager::getInstance().getBoneName(skeleton.getBone(i).nameIndex);
                std::printf("%d %s %s %s %s\n", i, name.c_str(), fixed4(m[12]).c_str(), fixed4(m[13]).c_str(),
                            fixed4(m[14]).c_str());
            }
        }
    }
    vosk::zarn::Debug::flushPending();
    std::fflush(stdout);
    Skeleton::closeMemory();
    vosk::zarn::io::fileManager = nullptr;
    files->release();
    disk->release();
    return status;
}
