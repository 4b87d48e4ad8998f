#include "AI/AIRadio.h"

#include <algorithm>

#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kRadioPath = "AI/AIRadio";
}

AIRadio::AIRadio() {
    const int bots = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    if (bots > 0) mStrengths.assign(size_t(bots), {});
    reportBotCount();
    m_instance = this;
}

void AIRadio::setLastUpdateTime() {
    mLastUpdateTime = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0;
}

void AIRadio::setLastUpdateTime(float time) { mLastUpdateTime = time; }

void AIRadio::update() {
    const double now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0;
    const auto dt = float(now - mLastUpdateTime);
    if (dt < 0.5f) return;
    for (int message = 0; message < kMessageCount; ++message) {
        const Subscription& subscription = mSubscriptions[size_t(message)];
        if (!subscription.subscribed) continue;
        for (auto& row : mStrengths)
            row[size_t(message)] = std::max(0.0f, row[size_t(message)] - dt * subscription.fadeRate);
    }
    mLastUpdateTime = now;
}

bool AIRadio::reset() {
    reportBotCount();
    for (auto& row : mStrengths) row.fill(0.0f);
    mSubscriptions.fill({});
    return true;
}

float AIRadio::getMessageStrength(int message, int botId) const {
    if (message < 0 || message >= kMessageCount || botId < 0 || botId >= getBotCount()) return 0.0f;
    return mStrengths[size_t(botId)][size_t(message)];
}

void AIRadio::reportBotCount() const {
    const int numBots = getBotCount();
    if (!(numBots > 0))
        zarn::Debug::constdebug(zarn::DTAssert, kRadioPath, __LINE__, "numBots > 0")
            << "Number max of bots is " << (IAISettings::instance ? IAISettings::instance->getMaxNBots() : 0);
}

}  // namespace vosk::qv::ai
