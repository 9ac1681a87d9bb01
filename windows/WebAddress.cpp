/*
 * Looks the address up on each call, with an empty variable counting as unset.
 */
#include "WebAddress.h"

#include <cstdlib>

namespace kirvo {

std::string WebAddress() {
    const char* school = std::getenv(kWebAddressVariable);
    if (school != nullptr && *school != '\0') return school;
    return KIRVO_WEB_ADDRESS;
}

}  // namespace kirvo
