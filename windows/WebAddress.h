// The address of the page the windows' links open.
#pragma once

#include <string>

namespace kirvo {

// The environment variable by which a school points the links at its own
// copy of the page ("https://school.example/kirvo/"), without a fragment.
inline constexpr const char* kWebAddressVariable = "KIRVO_WEB_ADDRESS";

// The page's address: the environment's kWebAddressVariable when it is set
// and not empty, else the build's KIRVO_WEB_ADDRESS (the installed single file).
std::string WebAddress();

}  // namespace kirvo
