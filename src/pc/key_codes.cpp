/*
 * Looks a character up in a table ordered by code, so its position plus 128 is the result: é, at
 * position 2, gives 130.
 */
#include "pc/key_codes.h"

#include <string_view>

namespace pc {

namespace {

// The upper half of code page 437, as Unicode.
constexpr std::u16string_view CODE_PAGE_437_UPPER =
    u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

}  // namespace

std::uint8_t codePage437(char32_t character)
{
    if (character >= 32 && character < 127) return static_cast<std::uint8_t>(character);
    // Tested before the cast, which would cut U+100E9 down to é.
    if (character > 0xFFFF) return 0;
    const std::size_t at = CODE_PAGE_437_UPPER.find(static_cast<char16_t>(character));
    return at == std::u16string_view::npos ? 0 : static_cast<std::uint8_t>(128 + at);
}

}  // namespace pc
