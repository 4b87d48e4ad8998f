// Feeds arbitrary bytes to a player record as received player updates, the way a client's ghost
// stream reads them: each update is read from where the last one ended, until the packet is used
// up. Whatever arrives, the stream ends without an error and no value leaves its range.
#include <cstddef>
#include <cstdint>

#include "Engine/IoNetwork/BitStream.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "../REZudizUruruz/FuzzPackets.h"

using vosk::qv::QVPlayer;
using vosk::zarn::io::BitStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korrinfuzz::QuietChannels quiet;
    // 256 bytes hold some 100 updates, many times the history's length; longer inputs reach no
    // other code and only slow the run down.
    constexpr size_t kMaxInput = 256;
    if (size > kMaxInput) return 0;
    auto* player = static_cast<QVPlayer*>(
        static_cast<vosk::zarn::world::IPlayer*>(QVPlayer::create(vosk::zarn::world::IID_IPlayer, nullptr)));
    BitStream in(kMaxInput);
    in.loadReceived(data, static_cast<uint32_t>(size));
    float time = 0.0f;
    do {
        player->setNetUpdate(in, time += 0.1f, false, nullptr);
        if (in.hasError()) __builtin_trap();
        if (player->getHistoryCount() < 1 || player->getHistoryCount() > QVPlayer::kHistorySize) __builtin_trap();
        if (player->getPing() > 1023 || player->getSpawnGroup() > 255 || player->getKills() > 511) __builtin_trap();
    } while (in.getReadPos() < in.getBitSize());
    // What was received goes out again within its widths.
    unsigned mask = 0;
    player->updateStateMask(&mask);
    BitStream out(64);
    player->getNetUpdate(out, nullptr, 0xFFFFFFFFu, 0);
    if (out.hasError() || out.getWritePos() > 175) __builtin_trap();
    player->release();
    return 0;
}
