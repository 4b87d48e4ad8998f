// The animated bundle template's commands, in their registration order: on the active template
// while it is an animated bundle template or of a kind built on it (firearms, hand firearms,
// control points).
#include <string>

#include "WorldObjTemplQV/AnimatedBundleTemplate.h"
#include "WorldObjTemplQV/GameObjectCommands.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

GameBindingList animatedBundleTemplateCommands;

namespace {

using Animated = AnimatedBundleTemplate;
constexpr uint32_t kAnimated = CID_AnimatedBundleTemplate;
using OnAnimated = TemplateCommandsOf<Animated, kAnimated>;
constexpr const ConsoleBindingOptions& kOnAnimated = kOnTemplateOf<kAnimated>;
GameBindingList& run = animatedBundleTemplateCommands;

Animated* activeAnimated() { return activeTemplateOf<Animated, kAnimated>(); }

SetConsoleClassDefaults sAnimatedBundleTemplateDefaults("ObjectTemplate", c_fullAccess);

// The script form writes the file name back: a name that could not be read back is refused.
ConsoleMethod<void(std::string)> sCreateSkeleton(
    run, "createSkeleton", &setOnActiveTemplate<Animated, kAnimated, std::string, &Animated::createSkeleton>,
    kOnTemplateOfScriptText<kAnimated>);
ConsoleMethod<void(std::string)> sBindToSkeletonPart =
    OnAnimated::setter<std::string, &Animated::bindToSkeletonPart>(run, "bindToSkeletonPart");
ConsoleMethod<void(std::string)> sUseSkeletonPartAsMain =
    OnAnimated::setter<std::string, &Animated::useSkeletonPartAsMain>(run, "useSkeletonPartAsMain");
ConsoleMethod<void(std::string, std::string)> sBuildSkin(
    run, "buildSkin",
    [](std::string mesh, std::string file) {
        if (Animated* t = activeAnimated()) t->buildSkin(mesh, file);
    },
    kOnAnimated);
ConsoleMethod<void(std::string)> sBuildSkeleton = OnAnimated::setter<std::string, &Animated::buildSkeleton>(run, "buildSkeleton");
ConsoleMethod<void(Vec3)> sUseAsBone = OnAnimated::setter<Vec3, &Animated::useAsBone>(run, "useAsBone");
ConsoleMethod<void(float)> sSetCheckBoneDistance =
    OnAnimated::setter<float, &Animated::setCheckBoneDistance>(run, "setCheckBoneDistance");
ConsoleMethod<void(Vec3)> sSetBoneOriginOffset =
    OnAnimated::setter<Vec3, &Animated::setBoneOriginOffset>(run, "setBoneOriginOffset");
ConsoleMethod<void(Vec2)> sSetAnimatedTextureSpeed =
    OnAnimated::setter<Vec2, &Animated::setAnimatedTextureSpeed>(run, "setAnimatedTextureSpeed");
ConsoleMethod<void(std::string, Vec3, Vec3)> sAddSkeletonIK(
    run, "addSkeletonIK",
    [](std::string bone, Vec3 position, Vec3 rotation) {
        if (Animated* t = activeAnimated()) t->addSkeletonIK(bone, position, rotation);
    },
    kOnAnimated);
ConsoleMethod<void(std::string)> sSetAnimationState =
    OnAnimated::setter<std::string, &Animated::setAnimationState>(run, "setAnimationState");

}  // namespace

}  // namespace vosk::zarn::world
