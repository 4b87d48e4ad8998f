#pragma once
// The kits a test client is sent: the objects the server creates from the templates named as kit
// templates are read as kits, and their ghost records tell where each lies, whether it is taken in
// hand and whose it is. A field a record leaves out keeps what the record before it said.
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace korrin_test {

class KitReader {
public:
    // The template ids whose objects are kits.
    void setKitTemplates(const std::set<uint32_t>& templates) { mTemplates = templates; }
    // The server created `count` objects of the template with the network ids from `firstId` on.
    void created(uint16_t firstId, uint32_t templateId, int count = 1);
    // The state of one update record (`length` bits from the first byte's lowest bit on); records
    // of objects that are no kits are passed over, and so is a record that cannot be read.
    void read(uint16_t id, const unsigned char* state, uint32_t length);
    // " | kits" and "<network id>@x/y/z:e<enabled>:o<owner>:r<records>" for each kit created.
    std::string reportField() const;

private:
    struct Kit {
        float position[3] = {0.0f, 0.0f, 0.0f};
        bool enabled = false;
        int owner = -1;
        int records = 0;
    };
    std::set<uint32_t> mTemplates;
    std::map<uint16_t, Kit> mKits;
};

}  // namespace korrin_test
