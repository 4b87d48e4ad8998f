#pragma once
// The animated bundle template's eleven commands for one kind, in their registration order: the
// animated bundle template's own run registers them for its kind (and the kinds built on it), and
// the control point template's run registers them once more for its own kind.
#include <cstdint>
#include <string>

#include "WorldObjTemplQV/GameObjectCommands.h"
#include "engine/console/ConsoleMathTypes.h"

namespace vosk::zarn::world {

template <class Kind, uint32_t ClassId>
struct AnimatedBundleCommandSet {
    using On = TemplateCommandsOf<Kind, ClassId>;

    explicit AnimatedBundleCommandSet(GameBindingList& run)
        // The script form writes the file name back: a name that could not be read back is refused.
        : createSkeleton(run, "createSkeleton", &setOnActiveTemplate<Kind, ClassId, std::string, &Kind::createSkeleton>,
                         kOnTemplateOfScriptText<ClassId>),
          bindToSkeletonPart(On::template setter<std::string, &Kind::bindToSkeletonPart>(run, "bindToSkeletonPart")),
          useSkeletonPartAsMain(
              On::template setter<std::string, &Kind::useSkeletonPartAsMain>(run, "useSkeletonPartAsMain")),
          buildSkin(
              run, "buildSkin",
              [](std::string mesh, std::string file) {
                  if (Kind* t = activeTemplateOf<Kind, ClassId>()) t->buildSkin(mesh, file);
              },
              kOnTemplateOf<ClassId>),
          buildSkeleton(On::template setter<std::string, &Kind::buildSkeleton>(run, "buildSkeleton")),
          useAsBone(On::template setter<Vec3, &Kind::useAsBone>(run, "useAsBone")),
          setCheckBoneDistance(On::template setter<float, &Kind::setCheckBoneDistance>(run, "setCheckBoneDistance")),
          setBoneOriginOffset(On::template setter<Vec3, &Kind::setBoneOriginOffset>(run, "setBoneOriginOffset")),
          setAnimatedTextureSpeed(
              On::template setter<Vec2, &Kind::setAnimatedTextureSpeed>(run, "setAnimatedTextureSpeed")),
          addSkeletonIK(
              run, "addSkeletonIK",
              [](std::string bone, Vec3 position, Vec3 rotation) {
                  if (Kind* t = activeTemplateOf<Kind, ClassId>()) t->addSkeletonIK(bone, position, rotation);
              },
              kOnTemplateOf<ClassId>),
          setAnimationState(On::template setter<std::string, &Kind::setAnimationState>(run, "setAnimationState")) {}

    ConsoleMethod<void(std::string)> createSkeleton;
    ConsoleMethod<void(std::string)> bindToSkeletonPart;
    ConsoleMethod<void(std::string)> useSkeletonPartAsMain;
    ConsoleMethod<void(std::string, std::string)> buildSkin;
    ConsoleMethod<void(std::string)> buildSkeleton;
    ConsoleMethod<void(Vec3)> useAsBone;
    ConsoleMethod<void(float)> setCheckBoneDistance;
    ConsoleMethod<void(Vec3)> setBoneOriginOffset;
    ConsoleMethod<void(Vec2)> setAnimatedTextureSpeed;
    ConsoleMethod<void(std::string, Vec3, Vec3)> addSkeletonIK;
    ConsoleMethod<void(std::string)> setAnimationState;
};

}  // namespace vosk::zarn::world
