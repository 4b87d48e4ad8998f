#pragma once
// The video options page as the game sets it from code: so far its view distance, which the first
// view distance the game is given becomes. The server has no options pages: the value is kept for
// the process.
#include "QvMenu/MenuPage.h"

namespace vosk::qv::menu {

class VideoOptions final : public MenuPage {
public:
    // The per-frame update counts the frames it saw.
    void update(void*) override { ++mUpdates; }
    int getUpdateCount() const { return mUpdates; }
    // The fonts follow the screen resolution: the server paints none, so only the count rises.
    void updateFontsResolution() { ++mFontUpdates; }
    int getFontUpdateCount() const { return mFontUpdates; }

    // -1 while none was given.
    static float getViewDistance() { return viewDistance(); }
    static void setViewDistance(float distance) { viewDistance() = distance; }

private:
    int mUpdates = 0;
    int mFontUpdates = 0;
    static float& viewDistance() {
        static float distance = -1.0f;
        return distance;
    }
};

}  // namespace vosk::qv::menu
