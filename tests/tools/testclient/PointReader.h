#pragma once
// The control points as a test client sees them: the objects of the network ids named on the
// command line (a level's points keep the ids the level gives them, so the server creates none of
// them by an event) are taken as control points, and their ghost records are read as a control
// point's networkable writes them (a 2-bit change mask, the team as a sign and 3 bits, the
// enabled switch). Each change of a point's team or switch is noted in arrival order.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace korrin_test {

class PointReader {
public:
    // The network ids of the control points.
    void setPoints(const std::set<uint16_t>& ids) {
        for (uint16_t id : ids) mPoints.emplace(id, Point());
    }
    // The state of one update record (`length` bits from the first byte's lowest bit on), arrived
    // `at` seconds after connecting; records of other ids are passed over.
    void read(uint16_t id, const unsigned char* state, uint32_t length, double at);
    // " | points" and each noted state, "<network id>:t<team>/e<0 or 1>@<seconds>".
    std::string reportField() const;

private:
    struct Point {
        int team = 0;
        bool enabled = false;
    };
    std::map<uint16_t, Point> mPoints;
    std::vector<std::string> mStates;
    std::string mLast;  // the last state noted, without its time
};

}  // namespace korrin_test
