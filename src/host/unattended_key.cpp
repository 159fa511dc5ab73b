/*
 * Types a space once per round, when the count of frames showing the chosen formation reaches the
 * limit.
 */
#include "host/unattended_key.h"

namespace host {

void UnattendedKey::startRound(pc::Pc& pc)
{
    pc_ = &pc;
    waited_ = 0;
}

void UnattendedKey::frameShown(const pc::Pc& pc)
{
    if (frames_ <= 0 || pc_ != &pc || pc.formation != formation_) return;
    if (++waited_ == frames_) pc::pressKey(pc_->keyboard, pc::characterKey(' '));
}

}  // namespace host
