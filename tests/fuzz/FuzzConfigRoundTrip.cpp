// Any configuration text through a save and the next start's read: the seven values the
// program wrote come back as written, the keys it did not write keep their values, and
// writing the result again changes nothing.

#include "app/Config.h"
#include "app/ConfigIni.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Keys a user may add beside the program's own; the seeds hold their names.
constexpr std::pair<const char*, const char*> kUserKeys[] = {
    {"Main", "Colour"}, {"PlayList", "Extra"}, {"Other", "Left"}, {"main", ""}, {"", "Top"},
};

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "FuzzConfigRoundTrip: %s\n", what);
        std::abort();
    }
}

// Seven values in the ranges a read leaves unchanged, taken from the input's first bytes.
quib::ConfigValues ValuesFrom(const std::uint8_t* data, std::size_t size) {
    int number[7] = {};
    for (std::size_t i = 0; i < 7 * 4 && i < size; ++i)
        number[i / 4] = static_cast<int>(static_cast<unsigned>(number[i / 4]) << 8 | data[i]);
    auto within = [](int x, int low, int high) {
        const long long span = static_cast<long long>(high) - low + 1;
        return static_cast<int>(low + ((static_cast<long long>(x) % span) + span) % span);
    };
    const int max = quib::kMaxWindowCoordinate;
    const int width = within(number[4], quib::kMinPlayListWidth, max);
    const int height = within(number[5], quib::kMinPlayListHeight, max);
    return {{within(number[0], -max, max), within(number[1], -max, max)},
            gfx::Rect::FromSize(within(number[2], -max, max - width),
                                within(number[3], -max, max - height), width, height),
            number[6]};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const quib::ConfigValues values = ValuesFrom(data, size);
    const std::size_t skip = size < 28 ? size : 28;
    const std::string_view old(reinterpret_cast<const char*>(data) + skip, size - skip);

    const std::string text = quib::ConfigText(old, values);
    const quib::ConfigValues defaults{{1, 2}, gfx::Rect::FromSize(3, 4, 500, 600), -7};
    Require(quib::ConfigFromText(text, defaults) == values, "a written value did not come back");

    const quib::ConfigIni before = quib::ConfigIni::Parse(old);
    const quib::ConfigIni after = quib::ConfigIni::Parse(text);
    for (const auto& [section, key] : kUserKeys) {
        const std::string_view s = section, k = key;
        Require(before.Value(s, k) == after.Value(s, k), "a key the program did not write changed");
    }
    Require(quib::ConfigText(text, values) == text,
            "writing the same values again changed the text");
    return 0;
}
