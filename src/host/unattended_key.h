// In a loop no one may be there to press the key a program waits for. Once
// a round has shown a given number of frames of the formation that waits,
// this presses space, right after that frame, as a scripted key would.
#pragma once

#include "pc/machine.h"

namespace host {

class UnattendedKey : public pc::FrameSink {
public:
    // frames 0: never presses.
    UnattendedKey(int formation, long frames) : formation_(formation), frames_(frames) {}

    // A round begins on this PC: the count starts again.
    void startRound(pc::Pc& pc);

    void frameShown(const pc::Pc& pc) override;

private:
    int formation_;
    long frames_;
    long waited_ = 0;  // frames of the waiting formation in this round
    pc::Pc* pc_ = nullptr;
};

}  // namespace host
