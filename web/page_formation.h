// Tells the page which formation of the show is on screen, once each time it
// changes, so that the page can say what the show waits for (a key, in the
// flicker) without a frame log.
#pragma once

#include "pc/frontend.h"

namespace web {

class PageFormation : public pc::FrameSink {
public:
    void frameShown(const pc::Pc& pc) override;

private:
    int shown_ = 0;  // the formation the page was told of last (0: none yet)
};

}  // namespace web
