#include "Profile.h"

#include <QString>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Services.h"
#include "WholeFile.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A line without its line end, split into what the profile cares about.
struct Line {
    std::optional<std::string_view> section;  // "[name]"
    std::optional<std::string_view> key;      // "key=value"
    std::string_view value;
};

Line Parse(std::string_view text) {
    Line line;
    const std::string_view t = Trim(text);
    if (t.size() >= 2 && t.front() == '[') {
        if (const auto close = t.find(']'); close != std::string_view::npos)
            line.section = Trim(t.substr(1, close - 1));
    } else if (const auto eq = t.find('='); eq != std::string_view::npos && eq > 0) {
        line.key = Trim(t.substr(0, eq));
        line.value = Trim(t.substr(eq + 1));
    }
    return line;
}

// Larger is no settings file of ours: it is read as unreadable, and so never replaced.
constexpr std::size_t kLargestProfile = 1024 * 1024;

// The file's bytes (none for a missing file); nothing when it exists but cannot be read.
std::optional<std::string> ReadProfile(const std::string& path) {
    FileBytes file = ReadSmallFile(path, kLargestProfile);
    if (file.status == FileBytes::Refused)
        return std::nullopt;
    return std::move(file.bytes);
}

std::vector<std::string_view> SplitLines(std::string_view all) {
    std::vector<std::string_view> lines;
    while (!all.empty()) {
        const auto end = all.find('\n');
        const std::size_t n = end == std::string_view::npos ? all.size() : end + 1;
        lines.push_back(all.substr(0, n));
        all.remove_prefix(n);
    }
    return lines;
}

// Without "\n" or "\r\n".
std::string_view WithoutEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The index of the key's line in the section, and the index after the section's last key.
struct Place {
    std::optional<std::size_t> sectionLine;
    std::optional<std::size_t> keyLine;
    std::size_t insertAt = 0;
};

Place Find(const std::vector<std::string_view>& lines, std::string_view section,
           std::string_view key) {
    Place place;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line line = Parse(WithoutEnd(lines[i]));
        if (line.section) {
            if (inside)
                break;  // the section ended
            inside = !place.sectionLine && SameName(*line.section, section);
            if (inside) {
                place.sectionLine = i;
                place.insertAt = i + 1;
            }
        } else if (inside && line.key) {
            place.insertAt = i + 1;
            if (!place.keyLine && SameName(*line.key, key))
                place.keyLine = i;
        }
    }
    return place;
}

// The text with the key set: an existing key keeps its spelling and its line end; a new one
// ends its section, a new section ends the file.
std::string WithValue(const std::string& all, std::string_view section, std::string_view key,
                      std::string_view value) {
    std::vector<std::string_view> lines = SplitLines(all);
    const std::string eol = all.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const Place place = Find(lines, section, key);

    const std::size_t insertAt = place.sectionLine ? place.insertAt : lines.size();
    std::vector<std::string> added;
    std::string replaced;
    if (place.keyLine) {
        const std::string_view old = lines[*place.keyLine];
        const std::string_view text = WithoutEnd(old);
        const std::size_t eq = text.find('=');
        replaced = std::string(text.substr(0, eq + 1)) + std::string(value) +
                   std::string(old.substr(text.size()));
        lines[*place.keyLine] = replaced;
    } else {
        if (insertAt == lines.size() && !lines.empty() && lines.back().back() != '\n')
            added.push_back(eol);  // the last line gets its end before anything follows
        if (!place.sectionLine)
            added.push_back("[" + std::string(section) + "]" + eol);
        added.push_back(std::string(key) + "=" + std::string(value) + eol);
    }

    std::string out;
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        if (i == insertAt)
            for (const std::string& a : added) out += a;
        if (i < lines.size())
            out += lines[i];
    }
    return out;
}

struct Write {
    std::string section, key, value;
};

// Written keys wait here for the one replace of the file at the end of the run.
std::vector<Write>& Pending() {
    static std::vector<Write> writes;
    return writes;
}

// The file as the writes so far make it; nothing when it cannot be read.
std::optional<std::string> CurrentProfile(const std::string& path) {
    std::optional<std::string> all = ReadProfile(path);
    if (all)
        for (const Write& w : Pending()) *all = WithValue(*all, w.section, w.key, w.value);
    return all;
}

}  // namespace

UINT GetProfileIntA(const char* section, const char* key, int defaultValue) {
    const std::optional<std::string> all = CurrentProfile(Services::ProfilePath().toStdString());
    if (!all || !section || !key)
        return UINT(defaultValue);
    const std::vector<std::string_view> lines = SplitLines(*all);
    const Place place = Find(lines, section, key);
    if (!place.keyLine)
        return UINT(defaultValue);
    const std::string_view value = Parse(WithoutEnd(lines[*place.keyLine])).value;
    long long number = 0;
    std::size_t i = 0;
    const bool negative = i < value.size() && value[i] == '-';
    if (negative || (i < value.size() && value[i] == '+'))
        ++i;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        number = std::min<long long>(number * 10 + (value[i] - '0'), INT_MAX);
    return negative ? 0 : UINT(number);
}

BOOL WriteProfileStringA(const char* section, const char* key, const char* value) {
    if (!section || !key || !*section || !*key)
        return FALSE;
    if (!ReadProfile(Services::ProfilePath().toStdString()))
        return FALSE;  // a file we cannot read is not ours to replace
    Pending().push_back({section, key, value ? value : ""});
    return TRUE;
}

BOOL AfxFlushProfile() {
    if (Pending().empty())
        return TRUE;
    const std::string path = Services::ProfilePath().toStdString();
    // Read again: whatever else changed in the file meanwhile stays.
    const std::optional<std::string> all = CurrentProfile(path);
    Pending().clear();
    if (!all)
        return FALSE;
    if (!ReplaceFile(path, *all)) {
        // The run's settings are lost: the user should learn why.
        std::fprintf(stderr, "vantick: could not save the settings to %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return FALSE;
    }
    return TRUE;
}
