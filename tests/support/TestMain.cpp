#include <gtest/gtest.h>

#include "platform/log/Log.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through captures; the console stays readable.
    Platform::Log::SetConsoleEnabled(std::getenv("LURKWOOD_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
