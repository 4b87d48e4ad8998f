#pragma once
// The video options page as the game sets it from code: so far its view distance, which the first
// view distance the game is given becomes. The server has no options pages: the value is kept for
// the process.
namespace vosk::qv::menu {

class VideoOptions {
public:
    // -1 while none was given.
    static float getViewDistance() { return viewDistance(); }
    static void setViewDistance(float distance) { viewDistance() = distance; }

private:
    static float& viewDistance() {
        static float distance = -1.0f;
        return distance;
    }
};

}  // namespace vosk::qv::menu
