/*
 * Defines both test classes' runtime data under their full string names.
 */
#include "tests/menuframework/MenuTestObjects.h"

MOSK_RUNTIME_CLASS_DEFINE(menutest::Holder, vosk::mosk::Object, "menutest::Holder");
MOSK_RUNTIME_CLASS_DEFINE(menutest::FileNode, vosk::mosk::Node, "menutest::FileNode");
