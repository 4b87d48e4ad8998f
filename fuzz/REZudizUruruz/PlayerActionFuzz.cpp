// Feeds arbitrary bytes to the player-action stream's reader as a sequence of received sections:
// each is a length byte and that many bytes. One manager with a player reads them in turn, as the
// server does for one client; a failed section ends the connection, as it would the client's. A
// second reader takes each section from a buffer of the section's own size and must read the same.
#include <cstddef>
#include <cstdint>

#include "Engine/IoNetwork/BitStream.h"
#include "RERiruVodOrez/Players/QVPlayer.h"
#include "RERiruVodOrez/Players/ActionBuffer.h"
#include "REZudizUruruz/PlayerActionManager.h"
#include "FuzzPackets.h"

using namespace vosk::qv;
using vosk::zarn::io::BitStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korrinfuzz::QuietChannels quiet;
    auto* player = static_cast<QVPlayer*>(
        static_cast<vosk::zarn::world::IPlayer*>(QVPlayer::create(vosk::zarn::world::IID_IPlayer, nullptr)));
    ActionBuffer& buffer = *player->getActionBuffer();
    auto* manager = new PlayerActionManager();
    manager->setPlayer(player);
    // The same sections in a buffer no larger than each: the ones that end within its last eight
    // bytes are read field by field there, and word by word in the larger one, with one outcome.
    auto* tightReader = new PlayerActionManager();
    korrinfuzz::forEachPacket(data, size, [&](BitStream& in) {
        const int before = buffer.size();
        const uint32_t length = in.getByteSize();
        BitStream tight(length > 0 ? length : 1);
        tight.loadReceived(in.getData(), length);
        const bool ok = manager->processReceivedPacket(in);
        if (tightReader->processReceivedPacket(tight) != ok || tight.getReadPos() != in.getReadPos()) __builtin_trap();
        if (ok && tightReader->getBitsRead() != manager->getBitsRead()) __builtin_trap();
        for (int i = 0; ok && i < (manager->getBitsRead() - 36) / 104; ++i)
            if (!(tightReader->getReceivedAction(i) == manager->getReceivedAction(i))) __builtin_trap();
        if (in.hasError() || in.getReadPos() > in.getBitSize()) __builtin_trap();
        if (!ok) {
            if (manager->getError() != SMErrBadSection || buffer.size() != before) __builtin_trap();
            return false;  // the server disconnects such a client
        }
        const int bits = manager->getBitsRead();
        if (bits != 4 && (bits - 36) % 104 != 0) __builtin_trap();
        if (bits > 36 + 6 * 104) __builtin_trap();
        return true;
    });
    // Every tick was handed over once, in increasing order, without the bits that never travel.
    int64_t last = -1;
    for (const ActionBufferEntry& e : buffer.getActions()) {
        if (e.action.tick <= last || e.action.buttonsHigh != 0) __builtin_trap();
        for (uint16_t axis : e.action.axes)
            if (axis > 4095) __builtin_trap();
        last = e.action.tick;
    }
    tightReader->release();
    manager->release();
    player->release();
    return 0;
}
