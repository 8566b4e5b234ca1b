#include "data/plaindecimal.h"

namespace dalcor {

// Here rather than with the stepwise scan, so that the direct reading is inlined into it.
NumberScan scan_number(std::string_view text) {
    if (const auto plain = scan_plain_decimal(text)) {
        return *plain;
    }
    return scan_number_stepwise(text);
}

}  // namespace dalcor
