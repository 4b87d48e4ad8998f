// The display settings of Game: the view distance (access 4: refused only from a script read out
// of an archive by a caller without full access).
#include "RERiruVodOrez/GameBindings.h"
#include "RERiruVodOrez/Setup.h"

namespace vosk::qv {

BindingList viewDistanceCommand;

namespace {

using zarn::ConsoleProperty;

zarn::SetConsoleClassDefaults sViewDistanceDefaults("Game", zarn::c_archiveRestrictedAccess);

ConsoleProperty<float> sViewDistance(
    viewDistanceCommand, "viewDistance", [] { return setup->getViewDistance(); },
    [](float v) { setup->setViewDistance(v); }, kSetupTest);

}  // namespace

}  // namespace vosk::qv
