#pragma once

// Drawings and window layouts are given in twips, 1/1440 inch; a target's logical resolution
// turns them into pixels (15 twips a pixel at 96 dpi).
namespace dalcor {

inline constexpr double kTwipsPerInch = 1440;
// The resolution the windows were laid out at, and that of an image without its own.
inline constexpr double kReferenceDpi = 96;

constexpr double pixels_per_twip(double dpi) {
    return dpi / kTwipsPerInch;
}

}  // namespace dalcor
