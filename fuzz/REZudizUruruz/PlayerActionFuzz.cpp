// Feeds arbitrary bytes to the player-action stream's reader as a sequence of received sections:
// each is a length byte and that many bytes. One manager with a player reads them in turn, as the
// server does for one client; a failed section ends the connection, as it would the client's.
#include <cstddef>
#include <cstdint>

#include "Engine/IoNetwork/BitStream.h"
#include "RERiruVodOrez/QVPlayer.h"
#include "REZudizUruruz/ActionBuffer.h"
#include "REZudizUruruz/PlayerActionManager.h"
#include "FuzzPackets.h"

using namespace vosk::qv;
using vosk::zarn::io::BitStream;

namespace {

class FuzzPlayer : public QVPlayer {
public:
    int32_t addRef() override { return 1; }
    int32_t release() override { return 1; }
    vosk::zarn::IBase* queryInterface(uint32_t) const override { return nullptr; }
    int getId() const override { return 0; }
    ActionBuffer* getActionBuffer() override { return &buffer; }
    ActionBuffer buffer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korrinfuzz::QuietChannels quiet;
    FuzzPlayer player;
    auto* manager = new PlayerActionManager();
    manager->setPlayer(&player);
    korrinfuzz::forEachPacket(data, size, [&](BitStream& in) {
        const int before = player.buffer.size();
        const bool ok = manager->processReceivedPacket(in);
        if (in.hasError() || in.getReadPos() > in.getBitSize()) __builtin_trap();
        if (!ok) {
            if (manager->getError() != SMErrBadSection || player.buffer.size() != before) __builtin_trap();
            return false;  // the server disconnects such a client
        }
        const int bits = manager->getBitsRead();
        if (bits != 4 && (bits - 36) % 104 != 0) __builtin_trap();
        if (bits > 36 + 6 * 104) __builtin_trap();
        return true;
    });
    // Every tick was handed over once, in increasing order, without the bits that never travel.
    int64_t last = -1;
    for (const ActionBufferEntry& e : player.buffer.getActions()) {
        if (e.action.tick <= last || e.action.buttonsHigh != 0) __builtin_trap();
        for (uint16_t axis : e.action.axes)
            if (axis > 4095) __builtin_trap();
        last = e.action.tick;
    }
    manager->release();
    return 0;
}
