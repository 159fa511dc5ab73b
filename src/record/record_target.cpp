/*
 * Decides from a file name alone what is to be recorded, and builds the numbered names of a PNG
 * sequence. The tests run in a fixed order: standard output, then a percent sign, then the known
 * endings. A numbered name is split once into the text before and after its number, and each
 * frame's name is later joined from those parts.
 */
#include "record/record_target.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "os/translation.h"

namespace record {

namespace {

constexpr int MAX_NUMBER_WIDTH = 20;

bool endsWith(const std::string& text, const std::string& ending)
{
    // Needed before std::equal, which checks only the ending's length and would read past a
    // shorter text.
    if (text.size() < ending.size()) return false;
    return std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Splits a numbered name round its one number; the text parts have their
// "%%" already turned into '%'.
SequencePattern parsePattern(const std::string& file)
{
    const std::string rule = os::translated("%s: a numbered name takes exactly one %d-style number (%d, %5d or %05d)", {file});
    SequencePattern pattern;
    bool numberSeen = false;
    for (std::size_t at = 0; at < file.size(); ++at) {
        std::string& text = numberSeen ? pattern.after : pattern.before;
        if (file[at] != '%') {
            text.push_back(file[at]);
            continue;
        }
        ++at;
        if (at < file.size() && file[at] == '%') {
            text.push_back('%');
            continue;
        }
        if (numberSeen) throw std::invalid_argument(rule);
        if (at < file.size() && file[at] == '0') {
            pattern.zeroPadded = true;
            ++at;
        }
        std::size_t digits = 0;
        // Three digits at most keep the width under 1000, so it cannot overflow before the limit
        // is tested; in "%05d" the 0 is already taken and the width becomes 5.
        while (at < file.size() && std::isdigit(static_cast<unsigned char>(file[at])) && digits < 3) {
            pattern.width = pattern.width * 10 + (file[at] - '0');
            ++at;
            ++digits;
        }
        // A lone '%' at the end of the name also lands here, since the index has then reached the
        // size.
        if (at >= file.size() || file[at] != 'd' || pattern.width > MAX_NUMBER_WIDTH) throw std::invalid_argument(rule);
        numberSeen = true;
    }
    if (!numberSeen) throw std::invalid_argument(rule);
    return pattern;
}

}  // namespace

bool hasPngEnding(const std::string& file) { return endsWith(file, ".png"); }

RecordTarget recordTarget(const std::string& file)
{
    RecordTarget target;
    // Standard output takes a GIF, whose kind no ending says.
    if (namesStandardOutput(file)) return target;
    // Tested before the other endings, so "a%d.gif" is refused rather than recorded as a GIF.
    if (file.find('%') != std::string::npos) {
        if (!hasPngEnding(file))
            throw std::invalid_argument(os::translated("%s: a numbered name records PNGs and must end in .png", {file}));
        target.kind = RecordKind::PngSequence;
        target.pattern = parsePattern(file);
        return target;
    }
    if (endsWith(file, ".gif")) return target;
    const std::pair<const char*, VideoFormat> videos[] = {
        {".mp4", VideoFormat::Mp4}, {".webm", VideoFormat::Webm}, {".mkv", VideoFormat::Mkv}};
    for (const auto& [ending, format] : videos) {
        if (endsWith(file, ending)) {
            target.kind = RecordKind::Video;
            target.video = format;
            return target;
        }
    }
    throw std::invalid_argument(os::translated("%s: records .gif, .mp4, .webm, .mkv or numbered PNGs such as frames/%05d.png", {file}));
}

std::string sequenceFileName(const SequencePattern& pattern, long frame)
{
    std::string number = std::to_string(frame);
    const std::size_t width = static_cast<std::size_t>(pattern.width);
    // Width 5 with zeros turns frame 42 into "00042"; a number already wider than the width is
    // kept whole.
    if (number.size() < width) number.insert(0, width - number.size(), pattern.zeroPadded ? '0' : ' ');
    return pattern.before + number + pattern.after;
}

}  // namespace record
