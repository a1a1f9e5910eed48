#pragma once
// The colours of a help file: the colour RTF macros name them by number,
// from 1 (\cf1); 0 is the reader's default colour.

#include <cstddef>

namespace topicraft::helpgen {

struct HelpColour {
    int red, green, blue;
};

inline constexpr HelpColour kHelpColours[] = {
    {0, 0, 0},     {0, 0, 255},     {0, 255, 255},   {0, 255, 0},     {255, 0, 255}, {255, 0, 0},
    {255, 255, 0}, {255, 255, 255}, {0, 0, 127},     {0, 127, 127},   {0, 127, 0},   {127, 0, 127},
    {127, 0, 0},   {127, 127, 0},   {127, 127, 127}, {192, 192, 192},
};
inline constexpr std::size_t kHelpColourCount = sizeof kHelpColours / sizeof kHelpColours[0];

} // namespace topicraft::helpgen
