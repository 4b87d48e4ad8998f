// The animated bundle template's commands, in their registration order: on the active template
// while it is an animated bundle template or of a kind built on it (firearms, hand firearms,
// control points).
#include "WorldObjTemplQV/AnimatedBundleCommandSet.h"
#include "WorldObjTemplQV/AnimatedBundleTemplate.h"
#include "WorldObjTemplQV/GameObjectCommands.h"

namespace vosk::zarn::world {

GameBindingList animatedBundleTemplateCommands;

namespace {

SetConsoleClassDefaults sAnimatedBundleTemplateDefaults("ObjectTemplate", c_fullAccess);

AnimatedBundleCommandSet<AnimatedBundleTemplate, CID_AnimatedBundleTemplate> sAnimatedBundleCommands(
    animatedBundleTemplateCommands);

}  // namespace

}  // namespace vosk::zarn::world
