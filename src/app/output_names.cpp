#include "app/output_names.h"

#include <cctype>
#include <limits>
#include <vector>

#include "os/file_operations.h"
#include "os/new_file.h"
#include "os/translation.h"
#include "record/record_target.h"

namespace app {

namespace {

struct Output {
    std::string option;  // as the user would name it: "--record show.gif"
    std::string file;
};

// Which file a name leads to: an existing file by its device and inode
// (links and other spellings agree), a new one by its folder's and its own name.
std::string fileIdentity(const std::string& given)
{
    if (given == record::STANDARD_OUTPUT) {
        const auto out = os::identityOfStandardOutput();
        return out ? out->id : std::string("(standard output)");
    }
    if (const auto identity = os::identityOf(given)) return identity->id;
    // A link whose file is not there yet leads to where it is to be.
    const std::string name = os::followUserName(given);
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
    const std::string own = slash == std::string::npos ? name : name.substr(slash + 1);
    if (const auto identity = os::identityOf(folder)) return identity->id + "/" + own;
    return given;
}

// Whether `file` is one of the numbered PNGs of a pattern, such as frame
// 12 of "frames/%05d.png": the number in it read back and written again.
bool inSequence(const record::SequencePattern& pattern, const std::string& file)
{
    const std::size_t slash = pattern.before.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : pattern.before.substr(0, slash + 1);
    const std::string prefix = pattern.before.substr(folder.size());
    const std::size_t fileSlash = file.rfind('/');
    const std::string fileFolder = fileSlash == std::string::npos ? "" : file.substr(0, fileSlash + 1);
    const std::string own = file.substr(fileFolder.size());
    if (fileIdentity(folder + ".") != fileIdentity(fileFolder + ".")) return false;
    if (own.size() <= prefix.size() + pattern.after.size() || own.compare(0, prefix.size(), prefix) != 0 ||
        own.compare(own.size() - pattern.after.size(), pattern.after.size(), pattern.after) != 0) {
        return false;
    }
    const std::string number = own.substr(prefix.size(), own.size() - prefix.size() - pattern.after.size());
    // Read in 64 bits on every machine; a number beyond a frame number (a
    // long, 32 bits on some) is none of ours.
    long long frame = 0;
    for (const char digit : number) {
        if (digit == ' ' || (digit == '0' && frame == 0)) continue;
        if (!std::isdigit(static_cast<unsigned char>(digit)) || frame > 100000000000LL) return false;
        frame = frame * 10 + (digit - '0');
    }
    if (frame < 1 || frame > std::numeric_limits<long>::max()) return false;
    return record::sequenceFileName(pattern, static_cast<long>(frame)) == pattern.before + number + pattern.after;
}

// Whether a name leads to the file standard output writes to; a regular
// file only when `regularToo` (a recording replaces a regular file by a new
// one rather than writing into it).
bool isStandardOutput(const std::string& name, const os::FileIdentity& out, bool regularToo)
{
    if (name.empty()) return false;
    const auto identity = os::identityOf(name);
    return identity && identity->id == out.id && (regularToo || !identity->regular);
}

}  // namespace

bool standardOutputTaken(const Options& options)
{
    if (options.frameLog == "-" || record::namesStandardOutput(options.recordSettings.recordFile)) return true;
    const auto standardOutput = os::identityOfStandardOutput();
    if (!standardOutput) return false;
    const os::FileIdentity& out = *standardOutput;
    if (isStandardOutput(options.frameLog, out, true)) return true;
    const record::RecordSettings& record = options.recordSettings;
    if (record.recordFile.find('%') == std::string::npos && isStandardOutput(record.recordFile, out, false)) return true;
    for (const auto& [frame, file] : record.screenshots) {
        if (isStandardOutput(file, out, false)) return true;
    }
    return false;
}

std::optional<std::string> sharedOutput(const Options& options)
{
    std::vector<Output> files;
    if (!options.frameLog.empty()) files.push_back({"--frame-log " + options.frameLog, options.frameLog});
    const record::RecordSettings& record = options.recordSettings;
    std::optional<record::SequencePattern> sequence;
    if (!record.recordFile.empty()) {
        const record::RecordTarget& target = record.recordTarget;
        if (target.kind == record::RecordKind::PngSequence) {
            sequence = target.pattern;
        } else {
            files.push_back({"--record " + record.recordFile, record.recordFile});
        }
    }
    for (const auto& [frame, file] : record.screenshots) files.push_back({"--screenshot " + std::to_string(frame) + ":" + file, file});

    const auto same = [](const Output& first, const Output& second) {
        return os::translated("%s and %s are one file: each output needs a file of its own", {first.option, second.option});
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (fileIdentity(files[i].file) == fileIdentity(files[j].file)) return same(files[i], files[j]);
        }
        if (sequence && inSequence(*sequence, files[i].file)) return same({"--record " + record.recordFile, ""}, files[i]);
    }
    return std::nullopt;
}

}  // namespace app
