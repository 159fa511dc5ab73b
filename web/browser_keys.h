// The keys without a character as the browser names them (KeyboardEvent.key),
// with the PC's scan codes for each: what the page exports and writes for
// its key map.
#pragma once

#include <array>

#include "pc/key_codes.h"

namespace web {

struct NamedKey {
    const char* name;
    pc::ExtendedCodes codes;
};

// clang-format off
inline constexpr std::array<NamedKey, 22> EXTENDED_KEYS{{
    {"ArrowUp", pc::keys::UP},    {"ArrowDown", pc::keys::DOWN}, {"ArrowLeft", pc::keys::LEFT}, {"ArrowRight", pc::keys::RIGHT},
    {"Home", pc::keys::HOME},     {"End", pc::keys::END},        {"PageUp", pc::keys::PAGE_UP}, {"PageDown", pc::keys::PAGE_DOWN},
    {"Insert", pc::keys::INSERT}, {"Delete", pc::keys::DELETE},  {"F1", pc::functionKey(1)},    {"F2", pc::functionKey(2)},
    {"F3", pc::functionKey(3)},   {"F4", pc::functionKey(4)},    {"F5", pc::functionKey(5)},    {"F6", pc::functionKey(6)},
    {"F7", pc::functionKey(7)},   {"F8", pc::functionKey(8)},    {"F9", pc::functionKey(9)},    {"F10", pc::functionKey(10)},
    {"F11", pc::functionKey(11)}, {"F12", pc::functionKey(12)},
}};
// clang-format on

// The keys Alt gives a scan code with, by their US labels, in the order the page lists them.
inline constexpr const char* ALT_KEYS = "abcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace web
