/*
 * Exposes the point values of the global score manager to scripts and offers the ScoreManager
 * class for creation by id. The static bindings are built on one shared list, which init hands to
 * the main console registry and close takes out again. They read the global pointer at the moment
 * of use, so they can exist before a manager does and serve a later one.
 */
#include "QVScoreSystem/ScoreSystemModule.h"

#include "QVScoreSystem/ScoreManager.h"
#include "engine/console/ConsoleBinding.h"
#include "engine/console/ConsoleObjects.h"

namespace vosk::zarn::world {

// A local static is built on the first call, so the list exists before the static bindings below
// use it, whatever the order of initialisation between source files.
std::list<ConsoleObject*>& scoreCommandList() {
    static std::list<ConsoleObject*> list;
    return list;
}

namespace {

// The getters and setters below use the pointer without a test of their own; this condition is
// what they rely on.
bool hasScoreManager() { return scoreManager != nullptr; }

SetConsoleClassDefaults sScoreDefaults("ScoreManager", c_fullAccess);

// The points of each kind of score event.
ConsoleProperty<int> sDeath(
    scoreCommandList(), "death", [] { return scoreManager->getDeath(); }, [](int v) { scoreManager->setDeath(v); },
    {.active = &hasScoreManager});
ConsoleProperty<int> sKill(
    scoreCommandList(), "kill", [] { return scoreManager->getKill(); }, [](int v) { scoreManager->setKill(v); },
    {.active = &hasScoreManager});
ConsoleProperty<int> sTK(
    scoreCommandList(), "TK", [] { return scoreManager->getTK(); }, [](int v) { scoreManager->setTK(v); },
    {.active = &hasScoreManager});
ConsoleProperty<int> sAttack(
    scoreCommandList(), "attack", [] { return scoreManager->getAttack(); }, [](int v) { scoreManager->setAttack(v); },
    {.active = &hasScoreManager});
ConsoleProperty<int> sDefence(
    scoreCommandList(), "defence", [] { return scoreManager->getDefence(); },
    [](int v) { scoreManager->setDefence(v); }, {.active = &hasScoreManager});
ConsoleProperty<int> sCapture(
    scoreCommandList(), "capture", [] { return scoreManager->getCapture(); },
    [](int v) { scoreManager->setCapture(v); }, {.active = &hasScoreManager});

}  // namespace

void ScoreSystemModule::getClassList(std::vector<ClassRegInfo>& classes) {
    classes.push_back({CID_ScoreManager, "vosk.zarn.world.ScoreManager", &ScoreManager::create});
}

bool ScoreSystemModule::init() {
    mainConsoleObjects.registerConsoleObjects(scoreCommandList());
    return true;
}

// The bindings leave the registry again, so that a restart's init registers them once.
bool ScoreSystemModule::close() {
    mainConsoleObjects.unregisterConsoleObjects(scoreCommandList());
    return true;
}

}  // namespace vosk::zarn::world
