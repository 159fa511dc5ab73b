/*
 * Makes --help use the Windows wording in a Windows build.
 */
#include "options/option_help.h"

namespace options {

HelpSystem thisSystem() { return HelpSystem::Windows; }

}  // namespace options
