#pragma once
// The soldier a test client controls, as the control-object part of its ghost sections tells it.
// That state comes as a full record or as a delta against one of 8 baseline slots, and the record's
// layout depends on the content: the soldier template's turn angles give the angles' range, its
// armour's maximum the width of the hit points, the animation state machine's state count the width
// of the body states. So a SoldierWorld loads what the decoding needs of the game folder into a small
// world of its own (the networkable infos, the animation states and the soldier templates), and each
// client's SoldierReader reads its records with the real soldier component bound to a soldier of the
// named template, keeping the baselines as a game client keeps them. Where the folder holds the
// vehicles' scripts, the world holds the vehicle templates too, whose copies read the vehicles'
// records (VehicleReader.h).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vosk::zarn {
class IModule;
}
namespace vosk::zarn::io {
struct BaseLineData;
class BitStream;
}  // namespace vosk::zarn::io
namespace vosk::zarn::world {
class IObject;
}

namespace korrin_test {

template <class Record>
class GhostCopies;

// One per process: it owns the modules it registers. Not to be made in a process that runs a
// server of its own (the soak program), whose managers they would replace.
class SoldierWorld {
public:
    // The game folder's scripts the decoding needs, run in this order.
    static const std::vector<std::string>& scripts();
    // The folder whose scripts (directly in it, in name order) are run after them where the game
    // folder has it: the vehicle templates and their parts.
    static const char* vehicleFolder() { return "objects/Vehicles"; }
    // Makes the world in the folder (which becomes the current folder); null, with `error` naming
    // what is missing, when it cannot be made.
    static std::unique_ptr<SoldierWorld> make(const std::string& folder, std::string& error);
    ~SoldierWorld();
    SoldierWorld(const SoldierWorld&) = delete;
    SoldierWorld& operator=(const SoldierWorld&) = delete;

    // A soldier of the template, initialised, with its component taking what it is told; null
    // when the template is no soldier template.
    vosk::zarn::world::IObject* makeSoldier(const std::string& templateName) const;
    // A vehicle of the template (the player-control object at the root of its parts, built with
    // them), initialised, its root's component taking what it is told; null when the template is
    // no vehicle template or its vehicle has no armour (no hit points to read).
    vosk::zarn::world::IObject* makeVehicle(const std::string& templateName) const;

private:
    SoldierWorld() = default;
    std::vector<vosk::zarn::IModule*> mModules;
};

class SoldierReader {
public:
    SoldierReader(const SoldierWorld& world, const std::string& templateName);
    ~SoldierReader();
    SoldierReader(const SoldierReader&) = delete;
    SoldierReader& operator=(const SoldierReader&) = delete;

    bool ready() const { return mSoldier != nullptr; }
    // The network id of the client's soldier; 0 until a record of it was read.
    uint16_t id() const { return mId; }
    // The control-object state of the object `id`: `state` holds `length` bits (from the first
    // byte's lowest bit on) that follow its network id, `position` is the controlled root's position
    // the section gave (the reference of the positions that follow), `tick` the section's tick.
    void read(uint16_t id, const float (&position)[3], uint32_t tick, const unsigned char* state, uint32_t length);
    // An update record (`length` bits from the first byte's lowest bit on) and the reference of its
    // positions (null: none): once the client no longer controls its soldier (it died), the
    // soldier's state comes in these, read by the same component; records of other ids are passed
    // over.
    void readRecord(uint16_t id, const unsigned char* state, uint32_t length, const float* reference);
    // The server created `count` objects with the network ids from `firstId` on: a new object under
    // the soldier's id is no longer the soldier.
    void created(uint16_t firstId, int count);
    // " | soldier" and, once a record was read, "<network id> <x>/<y>/<z> hp<hit points>
    // alive|dead item<active item> body<lower>/<upper> full<records> delta<records>
    // records<records> failed<records> others<records> health<hit points>,...": the soldier is the
    // control object whose state was read last, the counts are those of its full records, its
    // deltas, its update records and the records of it that did not read, others counts the records
    // of other control objects (the camera before a spawn) that do not read as a soldier's, and
    // health lists the whole hit points the soldier's records gave in turn, each change once (at
    // most kHealthChanges). Then " | earlier" and, for each soldier the client controlled before
    // that one, in order, "<network id> <x>/<y>/<z> hp<hit points> alive|dead" as the client last
    // read it, before the next soldier's state replaced it (separated by ", ").
    std::string reportField() const;
    static constexpr size_t kHealthChanges = 32;

private:
    struct Counts {
        int full = 0, deltas = 0, records = 0, failed = 0;
    };
    long hitPoints() const;
    // "<network id> <x>/<y>/<z> hp<hit points> alive|dead" of the soldier as last read.
    std::string placeText() const;
    void noteHealth();
    vosk::zarn::world::IObject* mSoldier = nullptr;
    std::unique_ptr<std::array<vosk::zarn::io::BaseLineData, 8>> mBaseLines;
    uint16_t mId = 0;         // 0 until a record was read
    bool mFollowing = false;  // the update records of mId are the soldier's
    float mTime = 0.0f;       // of the last control state, in milliseconds
    std::map<uint16_t, Counts> mCounts;
    std::vector<long> mHealth;          // the soldier's whole hit points, each change
    std::vector<std::string> mEarlier;  // placeText of each soldier controlled before mId
};

// The soldiers of others (players and bots): every object created of one of the soldier templates
// but the client's own soldier, its update records read by the real soldier component bound to a
// soldier of that template, as the client's own records are read.
class SoldierGhosts {
public:
    // The soldier templates by the server's template id.
    SoldierGhosts(const SoldierWorld& world, std::map<uint32_t, std::string> soldierTemplates);
    ~SoldierGhosts();
    SoldierGhosts(const SoldierGhosts&) = delete;
    SoldierGhosts& operator=(const SoldierGhosts&) = delete;

    // The server created `count` objects of the template with the network ids from `firstId` on;
    // an id taken by an object that is no soldier is one no longer.
    void created(uint16_t firstId, uint32_t templateId, int count);
    // An update record (see SoldierReader::readRecord) of the object `id`, read `seconds` after the
    // client connected; the client's own soldier (`own`) and objects that are no soldiers are
    // passed over.
    void read(uint16_t id, const unsigned char* state, uint32_t length, const float* reference, uint16_t own,
              double seconds);
    // " | soldiers" and for each soldier whose record was read, by network id: " <id>
    // <x>/<y>/<z> hp<hit points> > <x>/<y>/<z> hp<hit points> records<records>", its first and last
    // records read.
    std::string reportField() const;
    // " | soldierhealth" and for each soldier whose record was read, by network id: " <id>
    // <hit points>,<hit points>,...", its whole hit points in turn, each change once (at most
    // kHealthChanges).
    std::string healthField() const;
    // " | soldiertrack" and for each soldier whose record was read, by network id: " <id>" and
    // " <seconds>:<x>/<y>/<z>" for its first record and then for the first record at least a second
    // after the last one kept: where the soldier went, once a second while the client stays.
    std::string trackField() const;
    static constexpr size_t kHealthChanges = 256;

private:
    struct Ghost {
        int records = 0;
        float first[3] = {}, last[3] = {};
        long firstHitPoints = 0, lastHitPoints = 0;
        std::vector<long> health;
        struct Place {
            double seconds;
            float at[3];
        };
        std::vector<Place> track;
    };
    std::unique_ptr<GhostCopies<Ghost>> mGhosts;
};

}  // namespace korrin_test
