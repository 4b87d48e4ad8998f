#pragma once
// Emitter templates as the template writers see them: the name of the template an emitter emits.
#include <cstdint>
#include <string>

namespace vosk::zarn::world {

inline constexpr uint32_t CID_EmitterTemplate = 38005;

// The implementation an emitter template answers for CID_EmitterTemplate.
class EmitterTemplate {
public:
    // The emitted template's name; empty when the emitter names none.
    const std::string& getTemplate() const { return mTemplate; }
    void setTemplate(const std::string& name) { mTemplate = name; }

private:
    std::string mTemplate;
};

}  // namespace vosk::zarn::world
