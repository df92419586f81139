// Wizard pages elsewhere than on Windows: none (the wizards ask in the terminal).
#include "platform/wizard_page.h"

namespace tabulix::platform {

page_outcome show_wizard_page(wizard_page&) { return page_outcome::not_shown; }

}  // namespace tabulix::platform
