#pragma once

#include <gtest/gtest.h>

#include "LedRules.h"

// EXPECT_TRUE(Same(shown, expected)): names the first pixel that differs.
inline ::testing::AssertionResult Same(const QImage& shown, const QImage& expected) {
    std::string where;
    if (led::SamePixels(shown, expected, &where))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the images differ at " << where;
}
