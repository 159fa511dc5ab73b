/*
 * Maps between codes and Unicode through one table, where a glyph's position is its code.
 */
#include "pc/code_page.h"

#include <string_view>

namespace pc {

namespace {

// Every code's glyph, in code order; all of them lie in Unicode's first plane.
constexpr std::u16string_view CODE_PAGE_437 =
    u" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
// A glyph lost or doubled would shift all codes after it; 256 entries also make any 8-bit code a
// valid index.
static_assert(CODE_PAGE_437.size() == 256);

constexpr std::size_t UPPER_HALF = 128;

}  // namespace

char32_t codePageGlyph(std::uint8_t code) { return CODE_PAGE_437[code]; }

std::uint8_t codePage437(char32_t character)
{
    if (character >= 32 && character < 127) return static_cast<std::uint8_t>(character);
    // The cast below would cut 0x100E9 down to é.
    if (character > 0xFFFF) return 0;
    // é is found at 130; §, which stands only at 21, gives 0.
    const std::size_t at = CODE_PAGE_437.find(static_cast<char16_t>(character), UPPER_HALF);
    return at == std::u16string_view::npos ? 0 : static_cast<std::uint8_t>(at);
}

}  // namespace pc
