/*
 * Writes a template's sound settings as script lines, with the script names cut relative to the
 * template's folder.
 */
#include "Engine/WorldObjTemplBase/SimpleSoundTemplate.h"

#include "Engine/Io/Stream.h"
#include "Engine/WorldObjTemplBase/ObjectTemplate.h"
#include "Engine/WorldObject/IObjectTemplateManager.h"

namespace vosk::zarn::world {

SimpleSoundTemplate::~SimpleSoundTemplate() {
    releaseSoundScript();
    mSoundScript.clear();
    mSoundScriptNames.clear();
}

bool SimpleSoundTemplate::makeScript(io::IStream* stream, const std::string& templateName) {
    size_t folderLength = 0;
    if (objectTemplateManager != nullptr) {
        const std::string& file = objectTemplateManager->getWorkingFolderAndFile(templateName);
        // For "objects/tank/tank.con" the last slash is at 12, so 13 characters are cut and
        // "objects/tank/sounds/a.ssc" becomes "sounds/a.ssc". Shorter names stay whole, as substr
        // throws when starting past the end.
        const size_t slash = file.rfind('/');
        if (slash != std::string::npos) folderLength = slash + 1;
    }
    std::string text;
    if (mAttachToListener && !mSoundScriptNames.empty()) text += "ObjectTemplate.setAttachToListener 1\n";
    for (const std::string& name : mSoundScriptNames)
        text +=
            "ObjectTemplate.loadSoundScript " + (name.size() < folderLength ? name : name.substr(folderLength)) + "\n";
    return writeScriptText(stream, text);
}

}  // namespace vosk::zarn::world
