#pragma once
// An effect bundle for the probe world that notes its collision parameters when it is
// initialised and when it gets its template message, and the template that makes such bundles
// (as an effect bundle or under another class) and keeps what each one saw.
#include <deque>
#include <utility>
#include <vector>

#include "Engine/WorldObject/EffectBundleCollision.h"
#include "Engine/WorldObject/EffectBundleLod.h"
#include "REZudizUruruz/ProbeWorld.h"

namespace probe_world {

// What an effect object saw: its collision parameters at init and at its template message.
struct Seen {
    float speedAtInit = -1;
    std::pair<float, float> atMessage{-1, -1};
    std::vector<TemplateMessage> messages;
};

// An effect bundle that notes its collision parameters when it is initialised and when it gets
// its template message (kept small: world objects live in fixed blocks).
class BundleProbe : public SimpleObject, public EffectBundleCollision {
public:
    BundleProbe(const SimpleObjectTemplate* t, Seen* seen) : SimpleObject(t), mSeen(seen) {}
    void init() override {
        SimpleObject::init();
        mSeen->speedAtInit = getCollisionSpeed();
    }
    void handleMessage(TemplateMessage message, IPlayer*) override {
        mSeen->messages.push_back(message);
        mSeen->atMessage = {getCollisionAngle(), getCollisionSpeed()};
    }

private:
    Seen* mSeen;
};

class BundleProbeTemplate : public ClassTemplate {
public:
    BundleProbeTemplate(uint32_t classId, SimpleObjectTemplate* simple)
        : ClassTemplate("bundle", classId, simple), mSimple(simple) {}
    IObject* createObject() const override {
        seen.emplace_back();
        auto* bundle = new BundleProbe(mSimple, &seen.back());
        bundle->mTemplate = this;
        made.push_back(bundle);
        return bundle;
    }
    mutable std::deque<Seen> seen;
    mutable std::vector<BundleProbe*> made;

private:
    SimpleObjectTemplate* mSimple;
};

}  // namespace probe_world
