/*
 * Lets a real score manager read the ghost records of one network id and notes the tickets and
 * winner it then reports. The manager is created with the reader and keeps its state from record
 * to record. Without a manager, read does nothing and the report fields stay empty.
 */
#include "ScoreReader.h"

#include <cstdio>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"
#include "QVScoreSystem/ScoreManager.h"

namespace korrin_test {

using vosk::zarn::world::IID_IScoreManager;
using vosk::zarn::world::IScoreManager;
using vosk::zarn::world::ScoreManager;

ScoreReader::ScoreReader() {
    // The object is asked for as IScoreManager, so the result is taken as that interface first and
    // only then cast down to the class.
    mManager =
        static_cast<ScoreManager*>(static_cast<IScoreManager*>(ScoreManager::create(IID_IScoreManager, nullptr)));
    if (mManager != nullptr) mManager->init(nullptr);
}

ScoreReader::~ScoreReader() {
    // Gives back the reference taken by create in the constructor.
    if (mManager != nullptr) mManager->release();
}

void ScoreReader::read(uint16_t id, const unsigned char* state, uint32_t length, double at) {
    if (mManager == nullptr || mNetworkId == 0 || id != mNetworkId) return;
    const std::vector<unsigned char> bytes(state, state + (length + 7) / 8);
    vosk::zarn::io::BitStream stream(static_cast<uint32_t>(bytes.size()));
    if (!stream.loadReceived(bytes.data(), static_cast<uint32_t>(bytes.size()))) return;
    mManager->setNetUpdate(stream, 0.0f, false, nullptr);
    std::string noted =
        std::to_string(mManager->getTeamScore(1)->tickets) + "/" + std::to_string(mManager->getTeamScore(2)->tickets);
    if (mManager->getWinner() != 0) noted += ":w" + std::to_string(mManager->getWinner());
    // States and times are appended together or not at all, so the nth time in one field belongs
    // to the nth state in the other.
    if (!mStates.empty() && mStates.back() == noted) return;
    mStates.push_back(noted);
    mTimes.push_back(at);
}

std::string ScoreReader::reportField() const {
    std::string field = " | score";
    for (const std::string& state : mStates) field += " " + state;
    return field;
}

std::string ScoreReader::timesField() const {
    std::string field = " | scoreat";
    char when[32];
    for (double at : mTimes) {
        std::snprintf(when, sizeof when, " %.2f", at);
        field += when;
    }
    return field;
}

}  // namespace korrin_test
