/*
 * Settles the option dialog's linked check boxes and takes over its typed texts. Both functions
 * work on plain values, and a refused text is reported through the message service before the
 * field to correct is returned.
 */
#include "core/helpgen/analysis/helpgendialogrules.h"

#include "core/base/messageservice.h"
#include "core/helpgen/analysis/tags.h"

namespace topicraft::helpgen {

ShortcutBoxes settleShortcutBoxes(bool justRtf, bool justCompile) {
    ShortcutBoxes b;
    b.justRtf = justRtf;
    b.justCompile = justCompile;
    // Just create RTF is settled first and so wins when both come in on: (true, true) leaves
    // justRtf on, justCompile off and its box disabled.
    if (b.justRtf)
        b.justCompile = false;
    b.justCompileEnabled = !b.justRtf;
    if (b.justCompile)
        b.justRtf = false;
    b.justRtfEnabled = !b.justCompile;
    b.incEnabled = !b.justCompile;
    return b;
}

RefusedField acceptTypedTexts(const TypedHelpGenTexts& typed, HelpGenOptions& options) {
    // Settled before the test, so a title of blanks alone counts as missing.
    const std::string title = HelpGenOptions::settledText(typed.title, HelpGenOptions::kTitleSize);
    if (title.empty()) {
        messages().error(msg::TitleRequired);
        return RefusedField::Title;
    }
    const TagListResult tags = normalizeTagList(typed.tags);
    if (tags.badTag) {
        messages().error(msg::InvalidTag, *tags.badTag, static_cast<int>(kMaxTagLength));
        return RefusedField::Tags;
    }
    // Up to 79 typed characters can need one more for the last tag's ';':
    // cutting the list would cut a tag, so it is refused instead.
    if (tags.stored.size() >= HelpGenOptions::kTagListSize) {
        messages().error(msg::TagListTooLong, static_cast<int>(HelpGenOptions::kTagListSize - 1));
        return RefusedField::Tags;
    }
    // The options are written only from here on, after the last possible refusal.
    options.title = title;
    options.copyright =
        HelpGenOptions::settledText(typed.copyright, HelpGenOptions::kCopyrightSize);
    options.tagList = tags.stored;
    return RefusedField::None;
}

} // namespace topicraft::helpgen
