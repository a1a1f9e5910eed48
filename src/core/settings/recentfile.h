#pragma once
// One entry of the recently used files list (381 bytes in the preference file;
// 121 bytes, without the second path, in version 5049 files).
//
// Offset Size Field
//    0    80  path, up to 79 characters and NUL
//   80    41  label shown in the menu, up to 40 characters and NUL
//  121   260  second path (the long form of the path), up to 259 characters
//             and NUL; empty when there is none

#include <string>

namespace topicraft::settings {

struct RecentFile {
    static constexpr int kSize = 381;
    static constexpr int kShortSize = 121;
    static constexpr int kPathSize = 80;
    static constexpr int kLabelSize = 41;
    static constexpr int kSecondPathSize = 260;

    std::string path;
    std::string label;
    std::string secondPath;

    // The paths fit their fields; a label that is too long is shortened.
    bool fits() const { return path.size() < kPathSize && secondPath.size() < kSecondPathSize; }

    // `withSecondPath` false reads the 121-byte entry of older files.
    static RecentFile fromBytes(const unsigned char* p, bool withSecondPath);
    void toBytes(unsigned char* p) const; // 381 bytes, zero-filled by the caller

    bool operator==(const RecentFile&) const = default;
};

} // namespace topicraft::settings
