#pragma once
// The sound part of a simple object template: its sound scripts, the switch that attaches its
// objects' sound to the listener, and the script lines that name them. The server plays no sound,
// so loading, releasing and reloading do nothing.
#include <list>
#include <string>

namespace vosk::zarn::io {
class IStream;
}
namespace vosk::qv {
class IPerformanceTemplate;
}

namespace vosk::zarn::world {

class SimpleSoundTemplate {
public:
    SimpleSoundTemplate() = default;
    SimpleSoundTemplate(const SimpleSoundTemplate&) = delete;
    SimpleSoundTemplate& operator=(const SimpleSoundTemplate&) = delete;
    ~SimpleSoundTemplate();

    void loadSoundScript(const std::string&) {}
    void releaseSoundScript() {}
    void reloadSoundScript() {}
    const std::list<qv::IPerformanceTemplate*>& getSoundScript() const { return mSoundScript; }
    void setAttachToListener(bool on) { mAttachToListener = on; }
    bool getAttachToListener() const { return mAttachToListener; }

    // The attach line and one load line per script name, each name relative to the folder of the
    // template's working file; true when the stream took all of it.
    bool makeScript(io::IStream* stream, const std::string& templateName);

protected:
    std::list<qv::IPerformanceTemplate*> mSoundScript;
    bool mAttachToListener = false;
    std::list<std::string> mSoundScriptNames;
};

}  // namespace vosk::zarn::world
