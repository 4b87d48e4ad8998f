#pragma once
// The source of the menus' localized texts. Nothing on the server implements it.
#include <cstdint>
#include <string>

#include "Engine/Core/IBase.h"

namespace vosk::zarn::menu {

inline constexpr uint32_t IID_ILocale = 290814464;

class ILocale : public IBase {
public:
    virtual std::u16string getLocaleString(const std::string& key) = 0;
    virtual std::u16string getLocaleString(unsigned id) = 0;

protected:
    ~ILocale() = default;
};

}  // namespace vosk::zarn::menu
