#include <gtest/gtest.h>

#include <cerrno>

#include "platform/DisplayEnd.h"

namespace {

// A Qt that connects again after the compositor went must be left to it; any other loss ends
// the program, so it must save first.
TEST(DisplayEndTest, OnlyAQtThatReconnectsIsLeftToGoOn) {
    struct Case {
        const char* version;
        const char* reconnect;
        int error;
        bool reconnects;
    };
    const Case cases[] = {
        {"6.4.2", "1", EPIPE, false},  // too old to reconnect
        {"6.5.9", "1", EPIPE, false},
        {"6.6.0", "1", EPIPE, true},
        {"6.10.1", "1", ECONNRESET, true},
        {"6.8.2", nullptr, EPIPE, false},  // not asked to
        {"6.8.2", "1", EPROTO, false},     // a protocol error is never reconnected
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayEnd::QtReconnects(c.version, c.reconnect, c.error), c.reconnects)
            << c.version << " " << (c.reconnect ? c.reconnect : "unset") << " " << c.error;
}

}  // namespace
