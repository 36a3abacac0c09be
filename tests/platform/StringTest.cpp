#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/String.h"

namespace {

// What the C library writes for the same format and values.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(std::size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.pop_back();
    return text;
}

TEST(StringTest, FormatWritesWhatPrintfWritesAtAnyLength) {
    const std::string longWord(300, 'x');
    CString s;
    s.Format("%d", 59);
    EXPECT_EQ(s.str(), Printed("%d", 59));
    s.Format("%s-%d", longWord.c_str(), 7);
    EXPECT_EQ(s.str(), Printed("%s-%d", longWord.c_str(), 7));
    // A shorter text after a longer one keeps nothing of it.
    s.Format("%02d:%02d", 5, 9);
    EXPECT_EQ(s.str(), Printed("%02d:%02d", 5, 9));
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
