#pragma once
// The engine menu layer's module: the last of the start-up module table. It registers no class
// and no singleton; its start registers the console values "Menu.repeatStart" and
// "Menu.repeatRate", the key-repeat threshold and rate of every engine menu system.
#include <vector>

#include "Engine/Core/IBase.h"

namespace vosk::mosk {
class RuntimeClass;
}  // namespace vosk::mosk

namespace vosk::zarn::menu {

class Module : public ModuleBase {
public:
    bool init() override;
    bool close() override;
};

// Asks for the class record of every menu class, so that a program linking the static libraries
// keeps each unit that registers one (this unit is linked with the module, and its references
// bring in the rest); nothing calls it.
void menuHack();
// The records menuHack asks for. A new menu class is added here, or the linker may drop it.
const std::vector<mosk::RuntimeClass*>& menuClasses();

}  // namespace vosk::zarn::menu
