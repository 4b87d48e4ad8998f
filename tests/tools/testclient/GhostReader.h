#pragma once
// What korrin_testclient learns of the ghost sections and of the datagrams it is sent. A test
// client holds none of the objects: it reads a section's header, hands the control-object state to
// its reader (or passes over it) by its 12-bit size once its object's id is read, and hands each
// update record to its readers (or passes over it) by its 11-bit length, counting the records per
// network id.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vosk::zarn::io {
class BitStream;
}

namespace korrin_test {

struct GhostTally {
    int sections = 0;
    int controlStates = 0;
    std::set<uint16_t> controlIds;     // the objects whose control-object state arrived
    std::map<uint16_t, int> updates;   // update records per network id
    std::map<uint16_t, int> removals;  // removal records per network id
    int failures = 0;                  // sections that could not be read
    // Where the database placed the objects it created with a position, by network id.
    std::map<uint16_t, std::array<float, 3>> placed;
};

// Reads one ghost section from the stream's read position. False (and counted) when it cannot
// be read: what follows it in the datagram is then unreadable too.
// `onUpdate`, when given, gets the state of each update record, copied out as `length` bits from the
// first byte's lowest bit on, and the reference of its positions: in a section with a control-object
// state the controlled root's position, else null (none).
using UpdateReader =
    std::function<void(uint16_t id, const unsigned char* state, uint32_t length, const float* reference)>;
// `onControl`, when given, gets the control-object state: the object's id, the root position the
// section gave, the section's tick and the `length` bits that follow the id, copied out likewise.
using ControlReader = std::function<void(uint16_t id, const float (&position)[3], uint32_t tick,
                                         const unsigned char* state, uint32_t length)>;
// `onRemove`, when given, gets the id of each removal record.
using RemovalReader = std::function<void(uint16_t id)>;
bool readGhostSection(vosk::zarn::io::BitStream& stream, GhostTally& tally, const UpdateReader& onUpdate = {},
                      const ControlReader& onControl = {}, const RemovalReader& onRemove = {});

// Datagrams and their largest size per whole second since connecting, and the moments of
// chosen arrivals.
struct TrafficLog {
    struct Second {
        int datagrams = 0;
        uint32_t largest = 0;
        uint64_t bytes = 0;
    };
    std::vector<Second> seconds;
    double readyAt = -1.0;          // seconds from connecting to the simulation event
    std::vector<double> timeSyncs;  // seconds from connecting to each clock synchronisation
    void datagram(double at, uint32_t bytes);
};

// The report fields: " | ghost sections N control S | control ids | records id:n ... |
// removals id:n ... | ghostfailures N | placed id@x/y/z ... | readyat S | timesync S ... |
// seconds datagrams/largest/bytes ...".
std::string ghostReportFields(const GhostTally& ghosts, const TrafficLog& traffic);

}  // namespace korrin_test
