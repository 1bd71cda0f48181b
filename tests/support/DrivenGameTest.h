// The fixture of the driven interface tests: the game started as the program starts it in a
// copy of the default data set (BRENLOW_DATA_DIR) with a 1024 x 768 window, driven by injected
// input.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/app/Game.h"
#include "tests/support/GameDriver.h"
#include "tests/support/GameRoot.h"

class DrivenGameTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(GameDriver::PrepareRoot(m_root, BRENLOW_DATA_DIR, kWidth, kHeight, &error)) << error;
        ASSERT_NO_FATAL_FAILURE(BeforeStart());
        ASSERT_TRUE(m_driver.Start()) << m_driver.FailureLines();
    }
    // What a test changes in the copied data set before the game starts.
    virtual void BeforeStart() {}

    CGame& Game() const { return *m_driver.Game(); }

    GameRoot m_root;
    GameDriver m_driver;
};
