// Scripted keys: keys already waiting when the program starts, keys and
// Ctrl-Breaks pressed right after a given frame.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace pc {

struct KeyScript {
    std::vector<Key> pretyped;
    std::multimap<long, Key> presses;  // frame number -> key, in the order given
    std::set<long> breaks;             // frame numbers
};

// A key as written on the command line: a decimal code 1-255, "ext:S" for an
// extended key with scan code S (1-255), or one of the names space, enter,
// esc, up, down, left, right.
std::optional<Key> parseKey(std::string_view text);

// The names parseKey knows (space, enter, ...), in the order they are documented.
std::vector<std::string_view> keyNames();

// "KEY,KEY,...": nullopt when any of them is not a key.
std::optional<std::vector<Key>> parseKeyList(std::string_view text);

// "N" or "N:KEY" with N >= 1: the frame and the key (space by default).
std::optional<std::pair<long, Key>> parsePress(std::string_view text);

// A frame number >= 1.
std::optional<long> parseFrameNumber(std::string_view text);

}  // namespace pc
