#pragma once
// A shot that came in at the bot; the shot's record is not the danger's. It is where the shot
// came from.
#include "AIBotBehaviour/DangerObject.h"
#include "AIKnowledge/Knowledge/FireObject.h"

namespace vosk::qv::ai {

class FireDanger final : public DangerObject {
public:
    explicit FireDanger(FireObject* fire = nullptr) : mFire(fire) {}
    bool isFireObject() const override { return true; }
    bool isInformation() const override { return false; }
    bool getPosition(zarn::Pos3& out) override {
        if (mFire == nullptr) return false;
        out = mFire->getOrigin();
        return true;
    }
    const void* getPointer() const override { return mFire; }
    FireObject* getFireObject() const { return mFire; }
    void setFireObject(FireObject* fire) { mFire = fire; }

private:
    FireObject* mFire;
};

}  // namespace vosk::qv::ai
