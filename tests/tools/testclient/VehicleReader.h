#pragma once
// The vehicles a test client is sent: every object created of one of the chosen vehicle templates,
// its update records read by the real networkable component of the vehicle's root (the first part
// of each record) bound to a vehicle of that template built in the client's soldier world, as a
// game client's copy reads them. The root's record carries the vehicle's hit points; the reader
// keeps them each time they change, with the time, and when the vehicle left the client's scope.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korrin_test {

class SoldierWorld;
template <class Record>
class GhostCopies;

class VehicleGhosts {
public:
    // The vehicle templates by the server's template id.
    VehicleGhosts(const SoldierWorld& world, std::map<uint32_t, std::string> vehicleTemplates);
    ~VehicleGhosts();
    VehicleGhosts(const VehicleGhosts&) = delete;
    VehicleGhosts& operator=(const VehicleGhosts&) = delete;

    // The server created `count` objects of the template with the network ids from `firstId` on,
    // `seconds` after the client connected: a vehicle whose id is taken by one of them (a new round
    // numbers its objects anew) is gone then, and its record is kept as it ended.
    void created(uint16_t firstId, uint32_t templateId, int count, double seconds);
    // An update record (`length` bits from the first byte's lowest bit on) of the object `id` and
    // the reference of its positions (null: none), read `seconds` after the client connected;
    // records of objects that are no vehicles of the chosen templates are passed over.
    void read(uint16_t id, const unsigned char* state, uint32_t length, const float* reference, double seconds);
    // The server removed the object `id` from the client's ghosts (it left the client's scope or
    // was destroyed) `seconds` after the client connected: its hit points are not known until its
    // next record.
    void removed(uint16_t id, double seconds);
    // " | vehicles" and for each vehicle of whose records one was read, those whose ids were taken
    // again first, in turn, then the others by network id: " <id> max<its most hit points>
    // <seconds>:<hit points>,<seconds>:<hit points>,..." for its first record and each change of
    // its whole hit points, "<seconds>:out" where the server removed it or its id was taken again,
    // then "+<changes>" when more than kChanges changes were left out.
    std::string reportField() const;
    static constexpr size_t kChanges = 4096;

private:
    struct Vehicle {
        struct Change {
            double seconds;
            long hitPoints;  // kOut: removed
        };
        static constexpr long kOut = -1;
        long maxHitPoints = 0;
        std::vector<Change> changes;
        long leftOut = 0;
        void note(double seconds, long hitPoints);
        // " <id> max<most> <seconds>:<hit points>,...", as the vehicles field gives it.
        std::string text(uint16_t id) const;
    };
    std::unique_ptr<GhostCopies<Vehicle>> mVehicles;
    std::vector<std::pair<uint16_t, Vehicle>> mEnded;  // the vehicles whose ids were taken again
};

}  // namespace korrin_test
