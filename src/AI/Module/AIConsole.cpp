#include "AI/AIConsole.h"

#include <new>

#include "AI/AIMain.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kConsolePath = "AI/AIConsole";
}

AIConsole::AIConsole() {
    if (m_instance != nullptr)
        zarn::Debug::constdebug(zarn::DTAssert, kConsolePath, __LINE__, "m_instance == 0")
            << "Singleton can't be initialied more than one time";
    m_instance = this;
}

AIConsole::~AIConsole() {
    delete m_aiMain;
    m_aiMain = nullptr;
    reset();
    if (m_instance == this) m_instance = nullptr;
}

AIMain* AIConsole::getActiveAIMain() {
    return dynamic_cast<AIMain*>(IAIMain::instance);
}

void AIConsole::init(int n) {
    if (getActiveAIMain() != nullptr) {
        zarn::streamWarning() << "Error: AI already initialized";
        return;
    }
    m_aiMain = new (std::nothrow) AIMain();
    if (m_aiMain == nullptr) {
        zarn::streamError() << "AI::Allocation failed";
        return;
    }
    if (AIMain* main = getActiveAIMain()) main->init(n);
    zarn::streamDebug() << "Successfully initialized AI";
}

bool AIConsole::reset() {
    if (m_aiMain != nullptr) m_aiMain->reset();
    return true;
}

void AIConsole::debug() {
    zarn::Debug::constdebug(zarn::DTAssert, kConsolePath, __LINE__, "false")
        << "Assert induced by the 'ai.debug' console command.";
}

}  // namespace vosk::qv::ai
