#pragma once
// Builds the bytes of folder files of every format version by hand, the way
// the format lays them out, so tests and benchmarks compare the program's
// reader and writer against an independent construction.

#include <cstdint>
#include <string>
#include <vector>

namespace topicraft::testing {

struct TopicBytes {
    std::string name;
    std::string content;
    // The record bytes as the version stores them (4, 32, or 36 bytes); empty
    // gives zeros of the right size (with the 9049 defaults for 36).
    std::string record;
};

// The record of a new topic in the 36-byte layout with wrap/indent and an order number.
std::string newRecord36(bool wordWrap = false, bool autoIndent = false,
                        std::uint16_t orderNumber = 0);

std::string word(std::uint16_t v);

// Version word, save counter, header (`header` bytes as given, or zeros of the
// version's size when empty), then the topic records of that version.
std::string folderBytes(int version, std::uint16_t saveCounter,
                        const std::vector<TopicBytes>& topics, std::string header = {});

// A version 9049 header of 834 bytes as a new folder has it.
std::string newHeader834();

} // namespace topicraft::testing
