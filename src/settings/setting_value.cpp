/*
 * Turns the text of one option into a typed value, or into words saying what it had to be. The
 * parsers share one signature, whether or not they use the limits, and those that can refuse do so
 * through refused(), with a text that reads on from the value ("is not ..."). Real numbers go
 * through parseDecimalReal() and parseSeconds(), frames and keys through the pc parsers.
 * paceValue() and wholeValue() also check the limits and quote them with numberText().
 */
#include "settings/setting_value.h"

#include "host/rounding.h"
#include "pc/key_script.h"
#include "settings/run_settings.h"

namespace settings {

namespace {

// What a value had to be, in words: the parts one after another.
Parsed refused(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (const std::string_view part : parts) text.append(part);
    return Parsed{std::nullopt, std::move(text)};
}

// A limit as a person writes it: 16, 0.0001 (at most six places after the
// point; limits are not negative). Digit by digit, to keep the page's program small.
std::string numberText(double value)
{
    // Whole millionths keep binary fractions out of the digits: 0.0001 becomes 100 and 16 becomes
    // 16000000.
    const long long millionths = host::roundedToWhole(value * 1e6);
    char text[32];
    std::size_t length = 0;
    char reversed[20];
    std::size_t digits = 0;
    // Digits come out lowest first and are then copied in reverse. Testing digits == 0 gives a
    // limit below 1 its leading 0.
    for (long long whole = millionths / 1000000; digits == 0 || whole > 0; whole /= 10)
        reversed[digits++] = static_cast<char>('0' + whole % 10);
    while (digits > 0) text[length++] = reversed[--digits];
    long long rest = millionths % 1000000;
    if (rest > 0) text[length++] = '.';
    // For 0.0001 the rest is 100: three units give 0, then unit 100 gives 1 and leaves nothing, so
    // the loop stops without trailing zeros.
    for (long long unit = 100000; rest > 0; unit /= 10) {
        text[length++] = static_cast<char>('0' + rest / unit);
        rest %= unit;
    }
    return std::string(text, length);
}

bool hasPngEnding(std::string_view file)
{
    // The length check keeps the subtraction below from wrapping; ".png" alone is long enough to
    // pass.
    if (file.size() < 4) return false;
    const std::string_view ending = file.substr(file.size() - 4);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return ending[0] == '.' && lower(ending[1]) == 'p' && lower(ending[2]) == 'n' && lower(ending[3]) == 'g';
}

}  // namespace

Parsed switchValue(std::string_view text, const Limits&)
{
    if (!text.empty()) return refused({"is more than a switch takes: give its name alone"});
    return Parsed{Value{true}};
}

Parsed paceValue(std::string_view text, const Limits& limits)
{
    const auto pace = parseDecimalReal(text);
    // 0 is let through before the limit is looked at, since it means unpaced and lies below any
    // positive least pace.
    if (!pace || (*pace != 0 && !(*pace >= limits.least))) {
        return refused(
            {"is not a pace: give 0 (as fast as the machine draws) or a number of frames a second from ", numberText(limits.least), " up"});
    }
    return Parsed{Value{*pace}};
}

Parsed secondsValue(std::string_view text, const Limits&)
{
    const auto seconds = parseSeconds(text);
    if (!seconds) return refused({"is not a time: give a number of seconds above 0"});
    return Parsed{Value{*seconds}};
}

Parsed frameNumberValue(std::string_view text, const Limits&)
{
    const auto frame = pc::parseFrameNumber(text);
    if (!frame) return refused({"is not a frame number: give a whole number from 1 up"});
    return Parsed{Value{*frame}};
}

Parsed wholeValue(std::string_view text, const Limits& limits)
{
    long value = 0;
    // Nine digits at most keep the value within 999999999, which fits even a 32-bit long. Leading
    // zeros count towards the nine, and a longer text is never accumulated at all.
    bool digits = !text.empty() && text.size() <= 9;
    for (const char c : text) {
        if (c < '0' || c > '9') digits = false;
        if (digits) value = value * 10 + (c - '0');
    }
    if (!digits || value < limits.least || value > limits.most) {
        return refused({"is not a whole number from ", numberText(limits.least), " to ", numberText(limits.most)});
    }
    return Parsed{Value{value}};
}

Parsed keyListValue(std::string_view text, const Limits&)
{
    auto keys = pc::parseKeyList(text);
    if (!keys) return refused({"is not a list of keys: give keys such as space,65,ext:72 with commas between"});
    return Parsed{Value{std::move(*keys)}};
}

Parsed pressValue(std::string_view text, const Limits&)
{
    const auto press = pc::parsePress(text);
    if (!press) return refused({"is not N[:KEY]: give a frame number from 1 up, then a key such as :space, :65 or :ext:72 if need be"});
    return Parsed{Value{*press}};
}

Parsed fileNameValue(std::string_view text, const Limits&)
{
    if (text.empty()) return refused({"is no file name: give the file's name"});
    return Parsed{Value{std::string(text)}};
}

Parsed frameAndFileValue(std::string_view text, const Limits&)
{
    // The first colon divides the text, so the file name may hold more of them: "5:C:\a.png" gives
    // frame 5 and "C:\a.png". With no colon, the frame parser is handed an empty text.
    const std::size_t colon = text.find(':');
    const auto frame = pc::parseFrameNumber(text.substr(0, colon == std::string_view::npos ? 0 : colon));
    if (!frame || !hasPngEnding(text.substr(colon + 1))) return refused({"is not N:FILE.png"});
    return Parsed{Value{std::pair<long, std::string>(*frame, std::string(text.substr(colon + 1)))}};
}

// Takes any text, the empty one included, so it never refuses.
Parsed textValue(std::string_view text, const Limits&) { return Parsed{Value{std::string(text)}}; }

}  // namespace settings
