#pragma once
// The start-up object of a menu test: it hands out the test's menu controller.
#include "support/TestServerHost.h"

namespace korrin_test {

class MenuHost final : public ServerHost {
public:
    vosk::qv::QvMenu* getMenu() const override { return menu; }
    vosk::qv::QvMenu* menu = nullptr;
};

}  // namespace korrin_test
