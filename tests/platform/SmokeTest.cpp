/*
 * Passes once the engine fixture header compiles and the test program links.
 */
#include "support/EngineFixture.hpp"
TEST(Smoke, Builds) { SUCCEED(); }
