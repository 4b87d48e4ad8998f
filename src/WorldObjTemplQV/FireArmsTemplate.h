#pragma once
// Firearm templates as the template writers see them: the class ids of the weapon kinds and the
// name of the projectile template a firearm fires.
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

private:
    std::string mProjectileTemplate;
};

}  // namespace vosk::zarn::world
