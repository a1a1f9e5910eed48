#pragma once
// The names of the special topics the help build reads: topics whose names
// begin with one of six prefixes, or with "~~" (system topics such as the
// extra header file's template). The rule itself lives with the other topic
// name rules of the folder store; the help build names the prefixes it reads.

#include "core/folder/topicnames.h"
#include "core/tcml/ihelptopicnames.h"

#include <string_view>

namespace topicraft::folder {
class Folder;
}

namespace topicraft::helpgen {

inline constexpr std::string_view kHelpAttributesPrefix = "~HelpAttributes";
inline constexpr std::string_view kRtfMacrosPrefix = "~RtfMacros";
inline constexpr std::string_view kStartupHelpMacrosPrefix = "~StartupHelpMacros";
inline constexpr std::string_view kHpjReplaceSectionPrefix = "~HpjReplaceSection";
inline constexpr std::string_view kHpjAddToSectionPrefix = "~HpjAddToSection";
inline constexpr std::string_view kCntFileContentsPrefix = "~CNTFileContents";
inline constexpr std::string_view kSystemTopicPrefix = "~~";
inline constexpr std::string_view kGenIdFilePrefix = "~~GenIdFile";

using folder::isSpecialTopicName;

// The folder's topics as the HelpTopic locator asks about them.
class FolderTopicNames : public tcml::IHelpTopicNames {
public:
    explicit FolderTopicNames(const folder::Folder& folder) : m_folder(&folder) {}
    bool isHelpTopicName(std::string_view name) const override;

private:
    const folder::Folder* m_folder;
};

} // namespace topicraft::helpgen
