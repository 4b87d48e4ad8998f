#pragma once
// The base of the firing plan generators. A fire behaviour links itself to its generator once
// (setUrgencyGenerator); each time it picks a target for a bot it prepares the generator with the
// target, the weapon it prefers and two flags (init), then asks for the bot's plan. The target and
// the preferred weapon are kept per bot; the two flags are one pair shared by every bot, written
// by every init. The kind tells the fire behaviours which generator they hold.
//
// The vehicle generators open their plans with the same small steps, which each composes in its
// own order: the guard for a bot that was not prepared, the bot-kind check, the control release,
// the target and the weapon choice, and the fire wrapper at the plan's root.
#include <vector>

#include "AIBotBehaviourPattern/PlanGenerator.h"

namespace vosk::qv::ai {

class BotBehaviour;
class BAPIWFire;
class IPIArmament;

class BBPFire : public BBPPattern {
public:
    explicit BBPFire(int id);

    // Prepares the generator for the bot: its target (an information handle of the bot's side),
    // the index of the weapon the behaviour prefers in the bot's weapon list, and the shared pair
    // (the target unoccupied, and a second flag no generator reads).
    virtual void init(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag) = 0;
    // 2 ground-vehicle gunner, 3 ground-vehicle driver, 4 aircraft, 5 soldier on foot; 0 for none of them.
    virtual int getImplementationType() const { return 0; }

    // The behaviour that feeds the generator (not owned; null until it links itself). A later
    // call replaces an earlier one.
    void setUrgencyGenerator(BotBehaviour* behaviour) { mUrgencyGenerator = behaviour; }
    BotBehaviour* getUrgencyGenerator() const { return mUrgencyGenerator; }

    // The bot's stored target (no information for a bot outside the tables) and preferred weapon
    // (-1 there); both 0 until the bot's first init.
    unsigned int getTarget(const Bot* bot) const;
    int getPreferredWeapon(const Bot* bot) const;
    bool isTargetUnoccupied() const { return mTargetUnoccupied; }
    bool getSecondFlag() const { return mSecondFlag; }

protected:
    // What the opening of a vehicle generator's plan has resolved.
    struct Opening {
        Information* equipment = nullptr;
        Information* target = nullptr;
        unsigned int targetHandle = 0;
        int weapon = -1;
    };

    // Stores the bot's target and preferred weapon and the shared pair; false, storing nothing,
    // for a bot outside the tables (it then stays not initiated).
    bool storeParameters(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag);
    // The vehicle generators' init: the bot initiated, then its target and preferred weapon, then
    // the shared pair.
    bool initVehicle(Bot* bot, unsigned int target, int preferredWeapon, bool targetUnoccupied, bool flag);
    // The same, with the bot's entry of a per-bot flag table of the generator's own (the ground
    // generators' large bore) written too; nothing for a bot outside that table.
    void initVehicle(std::vector<unsigned char>& table, Bot* bot, unsigned int target, int preferredWeapon,
                     bool targetUnoccupied, bool flag, bool value);
    // The bot's entry of such a table (false for a bot outside it).
    bool flagOf(const std::vector<unsigned char>& table, const Bot* bot) const;

    // Not initiated for the bot: "Not initiated" on the debug channel, the bot's recorder cleared
    // and its plan dropped (its script context stays). True when it was so.
    bool openNotInitiated(Bot* bot);
    // Reports a bot that is not a main bot, naming the generator's own source file.
    static void openCheckBot(Bot* bot, const char* sourcePath);
    // Releases the bot's movement and trigger inputs (the look stays).
    static void openReleaseControls(Bot* bot);
    // The bot's equipment and target records; false after "No target" when the target does not
    // resolve, or after the equipment assertion when the bot operates nothing known.
    bool openResolve(Bot* bot, const char* sourcePath, Opening& opening) const;
    // The weapon against the target from the armament given (the equipment's when none is), by the
    // straight-line distance and the target's strength type; false after "No adequate weapon!"
    // (the equipment's AI object then refreshed).
    bool openChooseWeapon(Bot* bot, Opening& opening, const IPIArmament* armament = nullptr) const;
    // The plan's root: the fire wrapper of the target and weapon, in the fire state, owned by the
    // generator; null (the statement destroyed) when it cannot be had.
    BotScript* fireRoot(const Opening& opening, int fireState, BAPStatement* statement, bool movingAway = false);

private:
    std::vector<unsigned int> mTargets;
    std::vector<int> mPreferredWeapons;
    bool mTargetUnoccupied = false;
    bool mSecondFlag = false;
    BotBehaviour* mUrgencyGenerator = nullptr;
};

}  // namespace vosk::qv::ai
