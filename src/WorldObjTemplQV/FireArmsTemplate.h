#pragma once
// Firearm templates as the template writers and the firearms see them: the class ids of the
// weapon kinds, the name of the projectile template a firearm fires and its magazines.
#include <cstdint>
#include <string>

namespace vosk::zarn::world {

inline constexpr uint32_t CID_FireArmsTemplate = 38036;
inline constexpr uint32_t CID_FireArmsBundleTemplate = 38041;

// The implementation a firearm template answers for CID_FireArmsTemplate.
class FireArmsTemplate {
public:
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

}  // namespace vosk::zarn::world
