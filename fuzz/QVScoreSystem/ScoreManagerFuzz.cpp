// Feeds arbitrary bits to a client's score manager as received updates, each read from where the
// last one ended, until the packet is used up. Whatever arrives, the stream ends without an error,
// the history stays within its 16 entries and no ticket count is negative.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "QVScoreSystem/ScoreManager.h"

using vosk::zarn::io::BitStream;
using vosk::zarn::world::ScoreManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // 512 bytes hold many more updates than the history's 16 entries; longer inputs reach no other
    // code and only slow the run down.
    constexpr size_t kMaxInput = 512;
    if (size > kMaxInput) return 0;
    std::ostringstream quiet;
    vosk::zarn::setChannelStream(&quiet);
    auto* scores = static_cast<ScoreManager*>(static_cast<vosk::zarn::world::IScoreManager*>(
        ScoreManager::create(vosk::zarn::world::IID_IScoreManager, nullptr)));
    if (scores == nullptr || !scores->init(nullptr)) __builtin_trap();
    BitStream in(kMaxInput);
    in.loadReceived(data, static_cast<uint32_t>(size));
    bool reset = size > 0 && (data[0] & 0x80) != 0;
    do {
        const uint32_t before = in.getReadPos();
        scores->setNetUpdate(in, 0.0f, reset, nullptr);
        reset = false;
        if (in.hasError()) __builtin_trap();
        if (scores->getHistoryCount() > 16) __builtin_trap();
        if (scores->getTeamScore(1)->tickets < 0 || scores->getTeamScore(2)->tickets < 0) __builtin_trap();
        if (in.getReadPos() == before) break;  // a refused mask reads nothing
    } while (in.getReadPos() < in.getBitSize());
    // What was received goes out again within its widths: at most 20 + 18 * 16 + 2 * 3 bits.
    unsigned mask = 0;
    scores->updateStateMask(&mask);
    BitStream out(64);
    if (!scores->getNetUpdate(out, nullptr, 0xFFFFFFFFu, 0) || out.getWritePos() > 314) __builtin_trap();
    scores->release();
    ScoreManager::getBitsReadThisFrame();
    ScoreManager::getBitsWrittenThisFrame();
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
