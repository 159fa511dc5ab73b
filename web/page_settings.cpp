#include "page_settings.h"

#include <exception>
#include <optional>
#include <string>

namespace web {

namespace {

std::optional<double> parsePace(std::string_view text)
{
    try {
        std::size_t used = 0;
        const double value = std::stod(std::string(text), &used);
        if (used != text.size() || !(value >= 0)) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool applySetting(PageSettings& settings, std::string_view name, std::string_view value)
{
    if (name == "press") {
        const auto press = pc::parsePress(value);
        if (press) settings.keyScript.presses.emplace(press->first, press->second);
        return press.has_value();
    }
    if (name == "pretype") {
        const auto keys = pc::parseKeyList(value);
        if (keys) settings.keyScript.pretyped.insert(settings.keyScript.pretyped.end(), keys->begin(), keys->end());
        return keys.has_value();
    }
    if (name == "break") {
        const auto frame = pc::parseFrameNumber(value);
        if (frame) settings.keyScript.breaks.insert(*frame);
        return frame.has_value();
    }
    if (name == "max-frames") {
        const auto frame = pc::parseFrameNumber(value);
        if (frame) settings.maxFrames = *frame;
        return frame.has_value();
    }
    if (name == "fps") {
        const auto pace = parsePace(value);
        if (pace) settings.framesPerSecond = *pace;
        return pace.has_value();
    }
    if (name == "log") {
        settings.frameLog = value != "0";
        return true;
    }
    return false;
}

}  // namespace web
