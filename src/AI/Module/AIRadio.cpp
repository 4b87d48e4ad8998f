/*
 * Keeps a table of strengths, one row per bot and one column per radio message, which messages
 * raise and time lowers. A message passes through sendMessage, which drops it unless it is
 * subscribed, chooses the hearers and hands each to receiveBroadCast or receiveMessage; these
 * change the table that getMessageStrength reads. update lowers the subscribed columns by the time
 * since mLastUpdateTime. The rows are sized in the constructor from the AI settings, so the
 * settings must hold the number of bots before the radio is made.
 */
#include "AI/Module/AIRadio.h"

#include <algorithm>

#include "AI/IAISettings.h"
#include "AI/IAITimer.h"
#include "AI/IBotManager.h"
#include "AIBot/Bot.h"
#include "AIKnowledge/Knowledge/Information.h"
#include "Engine/Core/Debug.h"

namespace vosk::qv::ai {

namespace {
constexpr const char* kRadioPath = "AI/AIRadio";
// The default subscription: a strength fades in ten seconds, and a message raises it halfway.
constexpr float kDefaultFadeRate = 0.1f;
constexpr float kDefaultGain = 0.5f;
// A receiver nearer than this to the sender counts as this far away: the factor radius / d
// would grow without bound, and a strength once infinite would never fade again.
constexpr float kNearestDistance = 1.0f;

// The message becomes an array index, so both ends are tested.
bool validMessage(menu::RadioMessage message) { return message >= 0 && message < IAIRadio::kMessageCount; }
}  // namespace

AIRadio::AIRadio() {
    const int bots = IAISettings::instance != nullptr ? IAISettings::instance->getMaxNBots() : 0;
    // No other method changes the number of rows. Without settings the table stays empty: received
    // messages have no effect and getMessageStrength answers 0.
    if (bots > 0) mStrengths.assign(size_t(bots), {});
    reportBotCount();
    m_instance = this;
}

AIRadio::~AIRadio() {
    // Cleared only when it still points here, so that destroying an old radio after a new one was
    // made does not unset the new one.
    if (m_instance == this) m_instance = nullptr;
}

// ---- Subscriptions -------------------------------------------------------------------------------

void AIRadio::subscribeToMessage(menu::RadioMessage message) {
    if (validMessage(message)) mSubscriptions[size_t(message)] = {true, kDefaultFadeRate, kDefaultGain};
}

void AIRadio::subscribeToMessage(menu::RadioMessage message, float fadeTime) {
    subscribeToMessage(message, fadeTime, kDefaultGain);
}

void AIRadio::subscribeToMessage(menu::RadioMessage message, float fadeTime, float gain) {
    // The time is that of a fade from 1 to 0: a fadeTime of 20 gives a rate of 0.05 a second. It
    // has to be greater than 0.
    if (validMessage(message)) mSubscriptions[size_t(message)] = {true, 1.0f / fadeTime, gain};
}

void AIRadio::unsubscribeToMessage(menu::RadioMessage message) {
    if (!validMessage(message)) return;
    mSubscriptions[size_t(message)].subscribed = false;
    // update passes over unsubscribed messages, so a strength left here would stay without fading.
    for (auto& row : mStrengths) row[size_t(message)] = 0.0f;
}

bool AIRadio::isSubscribed(menu::RadioMessage message) const {
    return validMessage(message) && mSubscriptions[size_t(message)].subscribed;
}

// ---- Messages ------------------------------------------------------------------------------------

void AIRadio::sendMessage(menu::RadioMessage message, int side, int senderPlayerId, const zarn::Pos3& position,
                          float radius, bool broadcast) {
    if (!isSubscribed(message) || IBotManager::instance == nullptr) return;
    IBotManager& bots = *IBotManager::instance;
    const unsigned int count = bots.getBotCount();
    for (unsigned int i = 0; i < count; ++i) {
        Bot* bot = bots.getBot(i);
        if (bot == nullptr || bot->getSide() != side || bot->isDead() || bot->getPlayerId() == senderPlayerId) continue;
        if (broadcast) {
            // A broadcast needs no distance, so the bot's equipment is not looked up and a bot
            // without any hears it too.
            receiveBroadCast(message, int(bot->getBotId()));
            continue;
        }
        // The bot's place is that of its current equipment; without an information record for it
        // the distance is unknown and the message is not heard.
        Information* equipment =
            informationManager != nullptr ? informationManager->getInformation(bot->getCurrentEquipment()) : nullptr;
        if (equipment == nullptr) continue;
        const float d = (zarn::Vec3(equipment->getPosition()) - zarn::Vec3(position)).getMagnitude();
        if (d > radius) continue;
        // The factor is 1 at the edge of the radius and grows inwards: with radius 100 it is 2 at
        // distance 50.
        receiveMessage(message, radius / std::max(d, kNearestDistance), int(bot->getBotId()));
    }
}

float* AIRadio::strength(menu::RadioMessage message, int botId) {
    if (!validMessage(message) || botId < 0 || botId >= getBotCount()) return nullptr;
    return &mStrengths[size_t(botId)][size_t(message)];
}

void AIRadio::receiveMessage(menu::RadioMessage message, float factor, int botId) {
    if (float* s = strength(message, botId)) *s += (1.0f - *s) * factor * mSubscriptions[size_t(message)].gain;
}

void AIRadio::receiveBroadCast(menu::RadioMessage message, int botId) {
    // Closes part of the gap to 1: with gain 0.5, repeated broadcasts take a strength from 0 to
    // 0.5, 0.75 and 0.875.
    if (float* s = strength(message, botId)) *s += (1.0f - *s) * mSubscriptions[size_t(message)].gain;
}

float AIRadio::getMessageStrength(menu::RadioMessage message, int botId) const {
    if (!validMessage(message) || botId < 0 || botId >= getBotCount()) return 0.0f;
    return mStrengths[size_t(botId)][size_t(message)];
}

void AIRadio::clearMessagesForBot(int botId) {
    if (botId >= 0 && botId < getBotCount()) mStrengths[size_t(botId)].fill(0.0f);
}

// ---- Fading --------------------------------------------------------------------------------------

void AIRadio::setLastUpdateTime() {
    // Matters when the game clock starts anew: with a last time ahead of the clock, update sees a
    // negative span and fades nothing.
    mLastUpdateTime = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0;
}

void AIRadio::setLastUpdateTime(float time) { mLastUpdateTime = time; }

void AIRadio::update() {
    const double now = IAITimer::instance != nullptr ? IAITimer::instance->getGameTime() : 0.0;
    const auto dt = float(now - mLastUpdateTime);
    // Returns without moving mLastUpdateTime, so short frames add up: calls 0.3 and 0.6 seconds
    // after the last update fade once, by 0.6 seconds.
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
    // The subscriptions go as well, so messages have to be subscribed again before they are heard.
    // The rows and the last update time stay.
    mSubscriptions.fill({});
    return true;
}

void AIRadio::reportBotCount() const {
    const int numBots = getBotCount();
    if (!(numBots > 0))
        zarn::Debug::constdebug(zarn::DTAssert, kRadioPath, __LINE__, "numBots > 0")
            << "Number max of bots is " << (IAISettings::instance ? IAISettings::instance->getMaxNBots() : 0);
}

}  // namespace vosk::qv::ai
