/*
 * Wraps one std::string so that it converts to and from C strings, with null pointers read as
 * empty text. Lengths and positions count bytes, so a UTF-8 character may take several.
 */
#pragma once

#include <string>
#include <string_view>

// Text in UTF-8, with the operations the program uses.
class CString {
public:
    CString() = default;
    CString(const char* text) : m_str(text ? text : "") {}
    CString(std::string text) : m_str(std::move(text)) {}
    CString(std::string_view text) : m_str(text) {}
    // A repeat of zero or less gives an empty string; a negative one would otherwise turn into a
    // huge size.
    CString(char ch, int repeat = 1) : m_str(repeat > 0 ? repeat : 0, ch) {}

    int GetLength() const { return int(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }

    CString Mid(int first, int count) const;
    CString Left(int count) const { return Mid(0, count); }

    // printf-style formatting; the program formats only with its own literal formats.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const std::string& str() const { return m_str; }
    const char* c_str() const { return m_str.c_str(); }
    // The pointer is into this string's own storage: it ends with the string or its next change.
    operator const char*() const { return m_str.c_str(); }

    CString& operator+=(const CString& other) {
        m_str += other.m_str;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }

private:
    std::string m_str;
};
