#include "SimulationError.h"

namespace kirvo {

std::string WithFullStop(const std::string& message) {
    // Compare as unsigned bytes so that UTF-8 letters also earn the stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace kirvo
