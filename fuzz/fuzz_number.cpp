// The text of a number edit, as the data exchange parses it.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/DataExchange.h"

namespace {

// The rule worked out another way: blanks around an optional plus and digits, saturating at
// UINT's top; a zero needs its own digit first (so "+0" is no number).
bool Reference(std::string_view text, UINT* value) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    std::string_view core = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    const bool plus = core.front() == '+';
    if (plus)
        core.remove_prefix(1);
    if (core.empty() || core.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    std::uint64_t number = 0;
    if (std::from_chars(core.data(), core.data() + core.size(), number).ec != std::errc() ||
        number > UINT32_MAX)
        number = UINT32_MAX;
    if (number == 0 && plus)
        return false;
    *value = UINT(number);
    return true;
}

UINT Parse(std::string_view text, bool* ok) {
    UINT value = 0;
    *ok = ParseUnsignedText(CString(text), &value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool ok = false;
    const UINT value = Parse(text, &ok);

    UINT expected = 0;
    if (ok != Reference(text, &expected) || (ok && value != expected))
        __builtin_trap();

    if (ok) {
        bool again = false;
        if (Parse(std::to_string(value), &again) != value || !again)
            __builtin_trap();
    }

    bool padded = false;
    const UINT paddedValue = Parse(" \t" + std::string(text) + "\t ", &padded);
    if (padded != ok || paddedValue != value)
        __builtin_trap();
    return 0;
}
