#pragma once
// Firearm templates: animated bundle templates with the firearm settings (so far the name of the
// projectile template a firearm fires and its magazines); hand firearm templates, firearm templates
// that a soldier carries; and firearm bundle templates, bundles that fire their firearm children.
#include <cstdint>
#include <string>

#include "WorldObjTemplQV/AnimatedBundleTemplate.h"

namespace vosk::zarn::world {

inline constexpr uint32_t CID_FireArmsTemplate = 38036;
inline constexpr uint32_t CID_HandFireArmsTemplate = 38039;
inline constexpr uint32_t CID_FireArmsBundleTemplate = 38041;

// Answers its own class id and the animated bundle's.
class FireArmsTemplate : public GameTemplateKind<FireArmsTemplate, AnimatedBundleTemplate, CID_FireArmsTemplate> {
public:
    // A firearm with its magazines.
    IObject* createObject() const override;

    // The projectile template's name; empty when the firearm names none.
    const std::string& getProjectileTemplate() const { return mProjectileTemplate; }
    void setProjectileTemplate(const std::string& name) { mProjectileTemplate = name; }
    // Rounds per magazine, -1 unlimited.
    void setMagSize(int rounds) { mMagSize = rounds; }
    int getMagSize() const { return mMagSize; }
    // Magazines, -1 for one that every reload refills.
    void setNumOfMag(int magazines) { mNumOfMag = magazines; }
    int getNumOfMag() const { return mNumOfMag; }

private:
    std::string mProjectileTemplate;
    int mMagSize = 30;
    int mNumOfMag = 3;
};

// Answers its own class id, the firearm's and the animated bundle's. Its objects are firearms so far.
class HandFireArmsTemplate final
    : public GameTemplateKind<HandFireArmsTemplate, FireArmsTemplate, CID_HandFireArmsTemplate> {};

// Answers its own class id and the bundle's, not the firearm's. No firearm bundle object is made yet.
class FireArmsBundleTemplate final
    : public GameTemplateKind<FireArmsBundleTemplate, BundleTemplate, CID_FireArmsBundleTemplate> {
public:
    IObject* createObject() const override { return nullptr; }
};

}  // namespace vosk::zarn::world
