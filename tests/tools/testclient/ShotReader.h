#pragma once
// The shots a test client is sent: the objects the server creates from the templates named as
// projectile templates are read as projectiles, and every activation their ghost records carry
// counts as a shot of their template: each step of the activation counter, which travels modulo
// 16, from the 0 the projectile was created with. A ghost first sent after shots it missed (a
// projectile out of the client's scope, or ended before the ghost was made) still counts them.
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace korrin_test {

class ShotReader {
public:
    // The template ids whose objects are projectiles.
    void setProjectileTemplates(const std::set<uint32_t>& templates) { mTemplates = templates; }
    // The server created `count` objects of the template with the network ids from `firstId` on.
    void created(uint16_t firstId, uint32_t templateId, int count = 1);
    // The state of one update record (`length` bits from the first byte's lowest bit on); records
    // of objects that are no projectiles are passed over, and so is a record that cannot be read.
    void read(uint16_t id, const unsigned char* state, uint32_t length);
    // The shots of a template so far.
    int shots(uint32_t templateId) const;
    // " | shots" and "<template id>:<shots>" for each projectile template that was created.
    std::string reportField() const;

private:
    struct Projectile {
        uint32_t templateId = 0;
        uint8_t counter = 0;
        bool inactive = true;
    };
    std::set<uint32_t> mTemplates;
    std::map<uint16_t, Projectile> mProjectiles;
    std::map<uint32_t, int> mShots;
};

}  // namespace korrin_test
