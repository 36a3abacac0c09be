/*
 * Checks that AfxPrepareEnvironment sets QT_XCB_NO_MITSHM to 1 when it is unset and leaves a value
 * the user gave. SavedVariable restores the real environment when the test ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Startup.h"

namespace {

// Keeps the process's value of a variable and puts it back.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : m_name(name) {
        // Copied, since a later setenv may invalidate what getenv returned.
        if (const char* v = std::getenv(name))
            m_value = v;
    }
    ~SavedVariable() {
        if (m_value)
            setenv(m_name, m_value->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Kept as a pointer, so the name must outlive the object.
    const char* m_name;
    std::optional<std::string> m_value;
};

TEST(StartupTest, PlainXImagesUnlessTheUserChoseOtherwise) {
    SavedVariable saved("QT_XCB_NO_MITSHM");
    // An empty value counts as the user's choice too.
    const struct {
        const char* userValue;  // null: unset
        const char* expected;
    } cases[] = {{nullptr, "1"}, {"", ""}, {"0", "0"}};
    for (const auto& c : cases) {
        if (c.userValue)
            setenv("QT_XCB_NO_MITSHM", c.userValue, 1);
        else
            unsetenv("QT_XCB_NO_MITSHM");
        AfxPrepareEnvironment();
        const char* value = std::getenv("QT_XCB_NO_MITSHM");
        ASSERT_NE(value, nullptr) << (c.userValue ? c.userValue : "unset");
        EXPECT_STREQ(value, c.expected) << (c.userValue ? c.userValue : "unset");
    }
}

}  // namespace
