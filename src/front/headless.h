// The headless front-end: no screen and no keyboard of its own. It paces
// frames only when asked to, counts the frames of every formation, and at
// the end prints that count on standard error and the program's text, plain,
// on standard output (on standard error when an output is written there).
#pragma once

#include <cstdio>
#include <map>

#include "front/pacer.h"
#include "pc/frontend.h"

namespace front {

class HeadlessFrontend : public pc::Frontend {
public:
    explicit HeadlessFrontend(double framesPerSecond, bool standardOutputTaken = false)
        : pacer_(framesPerSecond), closingLines_(standardOutputTaken ? stderr : stdout)
    {}

    void frameShown(pc::Pc& pc) override;
    void programEnded(pc::Pc& pc, int exitCode) override;

    const std::map<int, long>& framesPerFormation() const { return framesPerFormation_; }

private:
    Pacer pacer_;
    std::FILE* closingLines_;  // where the program's text goes
    std::map<int, long> framesPerFormation_;
};

}  // namespace front
