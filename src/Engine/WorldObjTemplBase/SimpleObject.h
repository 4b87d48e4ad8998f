#pragma once
// Simple objects: the process-wide switch for their sound scripts.
namespace vosk::zarn::world {

class SimpleObject {
public:
    // True stops simple objects from running their sound scripts (the dedicated server's setting).
    static void setDisableSoundScript(bool disable) { mDisableSoundScript = disable; }
    static bool getDisableSoundScript() { return mDisableSoundScript; }

private:
    inline static bool mDisableSoundScript = false;
};

}  // namespace vosk::zarn::world
