// What kind of recording a file name asks for: an animated GIF, numbered
// PNGs, or a video, and the numbered name's pattern.
#pragma once

#include <string>

namespace record {

enum class RecordKind { Gif, PngSequence, Video };
enum class VideoFormat { None, Mp4, Webm, Mkv };

// A numbered file name such as "frames/%05d.png": the text around the
// number, and how the number is written.
struct SequencePattern {
    std::string before;
    std::string after;
    int width = 0;            // at least this many digits
    bool zeroPadded = false;  // pad with zeros rather than spaces
};

struct RecordTarget {
    RecordKind kind = RecordKind::Gif;
    VideoFormat video = VideoFormat::None;
    SequencePattern pattern;  // for a PNG sequence
};

// The name that writes a recording onto standard output.
inline constexpr const char* STANDARD_OUTPUT = "-";
// Whether a name is standard output's: "-", or /dev/stdout said outright.
inline bool namesStandardOutput(const std::string& file) { return file == STANDARD_OUTPUT || file == "/dev/stdout"; }

// Reads the kind from the file's ending (any letter case); standard output
// ("-" or /dev/stdout) takes a GIF. A name with a '%'
// is a numbered PNG name: it takes exactly one %d-style number (%d, %5d or
// %05d) and may write a percent sign as %%; nothing else after a '%' is
// allowed. Throws std::invalid_argument with a one-line reason otherwise.
RecordTarget recordTarget(const std::string& file);

// The file name of frame `frame` (from 1) of a numbered name.
std::string sequenceFileName(const SequencePattern& pattern, long frame);

// Whether a name ends in ".png", in any letter case.
bool hasPngEnding(const std::string& file);

}  // namespace record
