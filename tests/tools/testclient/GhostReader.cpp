/*
 * Walks one ghost section in stream order (header, optional control-object state, then the
 * records), adding to the tally and handing copied states to whichever readers were given. The
 * format has no markers to find the next record by, so the first thing that cannot be read ends
 * the section. What was counted or handed on before that point stays counted. Apart from that, the
 * traffic log sorts datagrams into whole seconds, and the report function writes tally and log as
 * one line.
 */
#include "GhostReader.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "Engine/IoNetwork/BitStream.h"

namespace korrin_test {

namespace {

// The record actions of a ghost section.
constexpr uint32_t kNone = 0, kUpdate = 1, kRemove = 3;

// Clears the stream's error, so the caller gets the stream back without it, and returns false so
// that a caller can return the result directly. Each use leaves the section at once, so a section
// adds at most one failure.
bool failed(vosk::zarn::io::BitStream& stream, GhostTally& tally) {
    stream.clearError();
    ++tally.failures;
    return false;
}

// The comparison comes first because the subtraction is unsigned: a read position past the end
// would wrap to a huge count and let every length check pass.
uint32_t bitsLeft(const vosk::zarn::io::BitStream& stream) {
    return stream.getBitSize() > stream.getReadPos() ? stream.getBitSize() - stream.getReadPos() : 0;
}

}  // namespace

bool readGhostSection(vosk::zarn::io::BitStream& stream, GhostTally& tally, const UpdateReader& onUpdate,
                      const ControlReader& onControl, const RemovalReader& onRemove) {
    const uint32_t tick = stream.readUInt(32);
    const uint32_t count = stream.readUInt(8);
    const bool control = stream.readBool();
    if (stream.hasError()) return failed(stream, tally);
    stream.clearReference();
    // This array lives only for the call, so an update reader that needs the reference later must
    // copy it.
    float reference[3] = {0.0f, 0.0f, 0.0f};
    if (control) {
        const uint32_t size = stream.readUInt(12);
        // The 12-bit size counts from here, so it covers the action index, the confirmation, the
        // position and the id. With a size of 200 and 100 bits consumed, 100 bits of state remain.
        const uint32_t start = stream.getReadPos();
        stream.readUInt(32);  // sign and magnitude of the action index
        stream.readBool();    // hit confirmation
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        float position[3];
        stream.readCompressedVector(position, origin, 1.0f);
        const auto id = static_cast<uint16_t>(stream.readUInt(16));
        const uint32_t consumed = stream.getReadPos() - start;
        // The rest of the state is passed over from where its size was counted, not from here.
        if (stream.hasError() || consumed > size || size - consumed > bitsLeft(stream)) return failed(stream, tally);
        if (onControl && size > consumed) {
            // The byte count is rounded up, so 13 bits take 2 bytes, and the zero fill leaves the
            // unused bits of the last byte at 0.
            std::vector<unsigned char> state((size - consumed + 7) / 8, 0);
            stream.readBits(state.data(), size - consumed);
            onControl(id, position, tick, state.data(), size - consumed);
        } else {
            // Also taken with a control reader when nothing follows the id: the state is then
            // counted but not handed on.
            stream.skipBits(size - consumed);
        }
        ++tally.controlStates;
        tally.controlIds.insert(id);
        for (int k = 0; k < 3; ++k) reference[k] = position[k];
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Each record has an action and an id, even one with action 0, which carries nothing more.
        // Action 2 is the one value that fails the section.
        const uint32_t action = stream.readUInt(2);
        const auto id = static_cast<uint16_t>(stream.readUInt(16));
        if (stream.hasError()) return failed(stream, tally);
        if (action == kRemove) {
            ++tally.removals[id];
            if (onRemove) onRemove(id);
        } else if (action == kUpdate) {
            stream.readBool();  // first update
            const uint32_t length = stream.readUInt(11);
            // The length is checked before memory is taken or bits are read. A length of 0 counts
            // as a failure, not as an empty update.
            if (stream.hasError() || length == 0 || length > bitsLeft(stream)) return failed(stream, tally);
            if (onUpdate) {
                std::vector<unsigned char> state((length + 7) / 8, 0);
                stream.readBits(state.data(), length);
                onUpdate(id, state.data(), length, control ? reference : nullptr);
            } else {
                stream.skipBits(length);
            }
            ++tally.updates[id];
        } else if (action != kNone) {
            return failed(stream, tally);
        }
    }
    // Reached only when every record was read, so each call adds either one section or one
    // failure.
    ++tally.sections;
    return true;
}

void TrafficLog::datagram(double at, uint32_t bytes) {
    // A moment of 2.7 falls in entry 2, and zero or a negative moment in entry 0. Seconds without
    // datagrams are filled with zero entries, so an index remains the number of its second.
    const size_t second = at > 0.0 ? static_cast<size_t>(at) : 0;
    if (second >= seconds.size()) seconds.resize(second + 1);
    ++seconds[second].datagrams;
    if (bytes > seconds[second].largest) seconds[second].largest = bytes;
    seconds[second].bytes += bytes;
}

std::string ghostReportFields(const GhostTally& ghosts, const TrafficLog& traffic) {
    std::ostringstream out;
    out << " | ghost sections " << ghosts.sections << " control " << ghosts.controlStates << " | control";
    for (uint16_t id : ghosts.controlIds) out << ' ' << id;
    out << " | records";
    for (const auto& [id, n] : ghosts.updates) out << ' ' << id << ':' << n;
    out << " | removals";
    for (const auto& [id, n] : ghosts.removals) out << ' ' << id << ':' << n;
    out << " | ghostfailures " << ghosts.failures << " | placed";
    char number[96];
    for (const auto& [id, p] : ghosts.placed) {
        std::snprintf(number, sizeof number, " %u@%.1f/%.1f/%.1f", static_cast<unsigned>(id), p[0], p[1], p[2]);
        out << number;
    }
    // Without a simulation event readyAt keeps its initial value and is printed as -1.00.
    std::snprintf(number, sizeof number, "%.2f", traffic.readyAt);
    out << " | readyat " << number << " | timesync";
    for (double at : traffic.timeSyncs) {
        std::snprintf(number, sizeof number, "%.2f", at);
        out << ' ' << number;
    }
    out << " | seconds";
    for (const TrafficLog::Second& s : traffic.seconds) out << ' ' << s.datagrams << '/' << s.largest << '/' << s.bytes;
    return out.str();
}

}  // namespace korrin_test
