#pragma once
// The folder window's text commands: Import Topics from a Text File, Import
// Whole Text Files as Topics, Export Selected Topics to a Text File (with
// the options dialog) and Save As Text (the same export on the options as
// they are). The program's options are read from the host and stored back
// there when the user changed them.

class QWidget;

namespace topicraft::folder {
class Folder;
}

namespace topicraft::app {

class IDocumentHost;

class TextFileCommands {
public:
    static bool handles(int id);
    // Runs command `id`; true when the command did its work.
    static bool run(int id, folder::Folder& folder, IDocumentHost& host, QWidget* parent);
};

} // namespace topicraft::app
