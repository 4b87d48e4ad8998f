#pragma once
// What the landing-craft and teleport change behaviours share: they only look at the vehicle the
// bot is in, rate it and each of its seats with the vehicle urgency calculator (with factors by
// where the bot sits, and the radio's abandon-ship or bail-out calls), let the bot move to a
// better seat and decide in their own ways when it leaves. A short update always gives up. The
// weight is not read. The behaviour's object for the bot is the seat it moves to (-1 for none).
#include "AIBotBehaviour/BotBehaviour.h"
#include "AIBotBehaviourPattern/BBPChangeInVehicle.h"
#include "AIKnowledge/Knowledge/Information.h"

namespace vosk::qv::ai {

class BBChangeInVehicle : public BotBehaviour {
public:
    float calculateUrgency(Bot* bot, bool fullUpdate, float weight) final;

    // The factors of the bot's own place, of the vehicle when the bot sits in a seat of it, and
    // of the other seats.
    struct PlaceFactors {
        float own, primary, seat;
    };
    // The factors by where the bot sits: driving (or on foot), in a seat of a driven vehicle, and
    // in a seat of an undriven naval, ground or air vehicle (tested in that order).
    struct FactorTable {
        PlaceFactors driving, driven, naval, ground, air;
    };

protected:
    BBChangeInVehicle(unsigned char id, unsigned char priority, BBPChangeInVehicle* generator, UrgeCurve* curve,
                      float* inhibitors);

    // One full evaluation's view of the bot's vehicle.
    struct Scene {
        Information* own = nullptr;      // the bot's current place
        Information* vehicle = nullptr;  // the vehicle it belongs to (the place itself when primary)
        unsigned int ownHandle = kNoInformation;
        unsigned int vehicleHandle = kNoInformation;
        PlaceFactors factors{};
        float radio = 1.0f;
        float order = 1.0f;
        float fireShare = 0.5f, moveShare = 0.5f;
        const float* strengths = nullptr;
        const float* types = nullptr;
        // The best place and its value, and the value of the bot's own place.
        unsigned int best = kNoInformation;
        float bestValue = 0.0f;
        float ownValue = 0.0f;
    };

    virtual const char* sourcePath() const = 0;
    virtual const FactorTable& factorTable() const = 0;
    // Rates the vehicle and its seats into the scene's best place and values.
    virtual void score(Bot* bot, Scene& scene) = 0;
    // Decides on the rated scene and stores the urgency.
    virtual float decide(Bot* bot, Scene& scene) = 0;

    // The place's urgency as the calculator gives it, flagged when it is not the bot's own place,
    // times the factor and the radio factor.
    float value(Bot* bot, const Scene& scene, Information* place, float factor) const;
    // Urgency 0, no seat to move to, the generator un-initiated (the changed flag tells whether
    // it was initiated).
    float stay(Bot* bot);
    // The generator prepared for the bot to leave from the best place, with the urgency.
    float leave(Bot* bot, const Scene& scene, float urgency);
    // The generator prepared for the seat change, with the urgency the value rise gives (6 for a
    // player's request for the bot's place).
    float moveSeat(Bot* bot, const Scene& scene);
    BBPChangeInVehicle* generator() const { return static_cast<BBPChangeInVehicle*>(getPlanGenerator()); }
};

}  // namespace vosk::qv::ai
