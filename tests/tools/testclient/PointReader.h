#pragma once
// The control points as a test client sees them: the objects the server creates from the templates
// named on the command line are taken as control points, and their ghost records are read as a
// control point's networkable writes them (a 2-bit change mask, the team as a sign and 3 bits, the
// enabled switch). Each change of a point's team or switch is noted in arrival order.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace korrin_test {

class PointReader {
public:
    // The template ids whose objects are control points.
    void setTemplates(const std::set<uint32_t>& ids) { mTemplates = ids; }
    // An object the server created: a control point when its template is one of them.
    void created(uint16_t networkId, uint32_t templateId);
    // The state of one update record (`length` bits from the first byte's lowest bit on); records
    // of other ids are passed over.
    void read(uint16_t id, const unsigned char* state, uint32_t length);
    // " | points" and each noted state, "<network id>:t<team>/e<0 or 1>".
    std::string reportField() const;

private:
    struct Point {
        int team = 0;
        bool enabled = false;
    };
    std::set<uint32_t> mTemplates;
    std::map<uint16_t, Point> mPoints;
    std::vector<std::string> mStates;
};

}  // namespace korrin_test
