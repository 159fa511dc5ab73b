// The headless front-end: no screen and no keyboard of its own. It paces
// frames only when asked to, counts the frames of every formation, and at
// the end prints that count on standard error and the program's text, plain,
// on standard output.
#pragma once

#include <map>

#include "front/pacer.h"
#include "pc/frontend.h"

namespace front {

class HeadlessFrontend : public pc::Frontend {
public:
    explicit HeadlessFrontend(double framesPerSecond) : pacer_(framesPerSecond) {}

    void frameShown(pc::Pc& pc) override;
    void programEnded(pc::Pc& pc, int exitCode) override;

    const std::map<int, long>& framesPerFormation() const { return framesPerFormation_; }

private:
    Pacer pacer_;
    std::map<int, long> framesPerFormation_;
};

}  // namespace front
