#include "tests/menuframework/MenuTestObjects.h"

MOSK_RUNTIME_CLASS_DEFINE(menutest::Holder, vosk::mosk::Object, "menutest::Holder");
