/*
 * Passes the formation number to the page only when it differs from shown_.
 */
#include "page_formation.h"

#include "page_bridge.h"
#include "pc/machine.h"

namespace web {

void PageFormation::frameShown(const pc::Pc& pc)
{
    if (pc.formation == shown_) return;
    shown_ = pc.formation;
    verluhe_page_formation(pc.frameNumber, pc.formation);
}

}  // namespace web
