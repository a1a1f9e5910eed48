#pragma once
// The program's command line, also the text of the socket's OpnTopic command:
//   [::NNNNN<any character>]PATH[::TOPIC]
// The five digits give a caret position for a text document; TOPIC is a topic
// name for a folder or an editor hint for a text file.

#include "app/shell/documentrequest.h"

#include <string>
#include <string_view>

namespace topicraft::app {

class CommandLine {
public:
    static DocumentRequest parse(std::string_view text);
    // The text that parse() reads back as `request` (path, topic and caret).
    static std::string compose(const DocumentRequest& request);
};

} // namespace topicraft::app
