#include "String.h"

#include <cstdarg>
#include <cstdio>

CString CString::Mid(int first, int count) const {
    if (first < 0)
        first = 0;
    if (count < 0 || std::size_t(first) >= m_str.size())
        return CString();
    return CString(m_str.substr(std::size_t(first), std::size_t(count)));
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // One pass for the short texts of every tick; a second only for a longer one.
    char buffer[128];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length < 0) {
        m_str.clear();
    } else if (std::size_t(length) < sizeof buffer) {
        // Reuses the string's storage: formatting on every tick allocates nothing.
        m_str.assign(buffer, std::size_t(length));
    } else {
        m_str.resize(std::size_t(length));
        std::vsnprintf(m_str.data(), std::size_t(length) + 1, format, args);
    }
    va_end(args);
}
