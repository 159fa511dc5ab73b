/*
 * Renders each shown frame into one reused image buffer and passes its bytes on.
 */
#include "page_frame_log.h"

#include "page_bridge.h"
#include "pc/machine.h"

namespace web {

void PageFrameLog::frameShown(const pc::Pc& pc)
{
    host::visibleImage(pc.vga, *image_);
    verluhe_page_log_frame(pc.frameNumber, pc.formation, image_->data(), static_cast<int>(image_->size()));
}

}  // namespace web
