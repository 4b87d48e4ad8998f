// Feeds arbitrary bits to a client's spawn-point manager as received updates, each read from where
// the last one ended, until the packet is used up. The first byte sets how many groups the client
// holds (0 to 40: more than the 32 that travel). Whatever arrives, the stream ends without an
// error, the history stays within its 16 entries and every group's team fits its 4 bits.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "Engine/Core/Debug.h"
#include "Engine/IoNetwork/BitStream.h"
#include "QVSpawnSystem/Module/QVSpawnPointManager.h"

using vosk::qv::QVSpawnPointManager;
using vosk::zarn::io::BitStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // 256 bytes hold more updates than the history's 16 entries (of a few groups each), or two
    // updates of all 32 groups; longer inputs reach no other code and only slow the run down.
    constexpr size_t kMaxInput = 256;
    if (size < 1 || size > kMaxInput) return 0;
    std::ostringstream quiet;
    vosk::zarn::setChannelStream(&quiet);
    auto* manager = dynamic_cast<QVSpawnPointManager*>(static_cast<vosk::zarn::world::ISpawnPointManager*>(
        QVSpawnPointManager::create(vosk::zarn::world::IID_ISpawnPointManager, nullptr)));
    if (manager == nullptr) __builtin_trap();
    const uint32_t groups = data[0] % 41u;
    for (uint32_t id = 0; id < groups; ++id) manager->setGroup(id * 3);
    if (!manager->init(nullptr)) __builtin_trap();
    BitStream in(kMaxInput);
    in.loadReceived(data + 1, static_cast<uint32_t>(size - 1));
    bool reset = (data[0] & 0x80) != 0;
    while (in.getReadPos() < in.getBitSize()) {
        const uint32_t before = in.getReadPos();
        manager->setNetUpdate(in, 0.0f, reset, nullptr);
        reset = false;
        if (in.hasError() || manager->mSampleCount > 16) __builtin_trap();
        for (const auto& [id, group] : manager->getGroups())
            if (group.getTeam() < -1 || group.getTeam() > 15) __builtin_trap();
        if (in.getReadPos() == before) break;  // no groups, or a refused update, reads nothing
    }
    // What was received goes out again within its widths: at most 32 + 32 * 21 bits.
    unsigned mask = 0;
    manager->updateStateMask(&mask);
    BitStream out(128);
    if (!manager->getNetUpdate(out, nullptr, 0xFFFFFFFFu, 0) || out.getWritePos() > 32 + 32 * 21) __builtin_trap();
    manager->release();
    QVSpawnPointManager::getBitsReadThisFrame();
    QVSpawnPointManager::getBitsWrittenThisFrame();
    vosk::zarn::setChannelStream(nullptr);
    return 0;
}
