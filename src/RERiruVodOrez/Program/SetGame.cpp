// The one game instance of the process.
#include "Engine/Core/ClassManager.h"
#include "RERiruVodOrez/Players/QVPlayer.h"

namespace vosk::qv {

void setGame(uint32_t classId) {
    if (game != nullptr) {
        IGame* old = game;
        game = nullptr;
        old->release();
    }
    if (zarn::classManager == nullptr) return;
    zarn::IBase* made = zarn::classManager->createInstance(classId, IID_IGame, nullptr);
    game = static_cast<IGame*>(made);
}

}  // namespace vosk::qv
