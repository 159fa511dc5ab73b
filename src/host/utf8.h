// The shape of UTF-8 text: how long a character's sequence is, from its
// first byte, and the bits of the character that byte carries.
#pragma once

namespace host {

// 1 to 4 for the first byte of a character; 0 for a byte that cannot start one.
constexpr int utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 6) return 2;
    if ((lead >> 4) == 14) return 3;
    if ((lead >> 3) == 30) return 4;
    return 0;
}

// The character bits of a first byte whose sequence is `length` bytes long.
constexpr char32_t utf8LeadBits(unsigned char lead, int length)
{
    return length == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> length));
}

// The six character bits of a continuation byte; -1 when the byte is not one.
constexpr int utf8ContinuationBits(unsigned char byte) { return (byte & 0xC0) == 0x80 ? (byte & 0x3F) : -1; }

}  // namespace host
