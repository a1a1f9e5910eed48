#pragma once
// A Windows .BMP file turned into the picture container the help file
// keeps bitmaps in (one device-independent picture, raw or LZ77-packed).

#include <optional>
#include <string>
#include <string_view>

namespace topicraft::hlp {

struct BitmapResult {
    std::optional<std::string> content; // the |bmN file
    std::string problem;                // why not, when there is none
};

// Uncompressed 1-, 4-, 8- and 24-bit bitmaps with a 40-byte (or longer)
// info header are taken; anything else gives a problem text.
BitmapResult bitmapFile(std::string_view bmp, bool compress);

} // namespace topicraft::hlp
