#pragma once
// The start-up's calls into the engine's subsystems, gathered in one place so that the start-up
// sequence reads as one list of steps.
#include <string>

#include "Engine/WorldObject/WorldPref.h"

namespace vosk::qv {

void setDisableSoundScript(bool disable);
void useNullRenderer(bool on);
void clearTerrainBase();
// The menu controller (not part of the program yet: nothing is made).
void destroyMenuObjects();
// Deletes the object templates and releases the geometry templates' pre-made instances.
void releaseWorldTemplates();
void setWorldManagerClasses(unsigned spawnPointManager, unsigned materialManager, unsigned scoreManager);
// The network manager and the socket manager; false when either cannot be made.
bool createNetworkManager();
void setGlobalLocale(int languageId);
// The locale id of a language name; 0 for a name that is not in the table.
int languageIdOfName(const std::string& name);
// Loads a lexicon file and remembers it among the locale's lexicon files.
void loadModLexicon(const std::string& path);

}  // namespace vosk::qv
