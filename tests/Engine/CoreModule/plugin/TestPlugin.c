/* Loaded by the tests of the dynamic-library shims. */
int korrinTestPluginAnswer(void) { return 4711; }
