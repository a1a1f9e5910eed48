#pragma once
// Recording a folder's desktop while its editors close (closing the folder,
// preparing it for distribution): which windows were open, where, minimized
// or not, where their carets stood, which rows were selected and which
// window was active, written into the topics' window records and the
// header. The caller stores the image (folder file or desktop file) between
// closeEditors/markRows and stop.

namespace topicraft::folder {

class Folder;
class QzAssociation;
class ITopicEditor;

class DesktopRecorder {
public:
    // The steps before the image is stored (closing a folder, preparing it
    // for distribution): start, close every editor recording its window,
    // mark the rows. False when an editor refuses to close; the recording
    // has then ended.
    static bool closeAndRecord(Folder& folder, bool applicationKeepsDesktops);

    // Starts recording when the folder restores its desktop, or when the
    // application keeps every folder's desktop (the restore word then holds
    // the marker 99 for this recording). Recording clears the last active
    // topic and counts as a desktop change. True when recording.
    static bool start(Folder& folder, bool applicationKeepsDesktops);
    // Asks every editor of the folder to close, in list order; while
    // recording, each one's window goes into its topic before it closes.
    // False when one refuses (those before it are closed).
    static bool closeEditors(Folder& folder);
    // While recording: the selected rows and the caret row into the desktop
    // flags, the folder window's rectangle into the header.
    static void markRows(Folder& folder);
    // Ends a recording: the marker 99 becomes 0, and every topic's desktop
    // is reset (rectangles kept only for the image are dropped).
    static void stop(Folder& folder);

    // One editor's window into its topic's record.
    static void recordEditor(Folder& folder, QzAssociation& topic, const ITopicEditor& editor);
};

} // namespace topicraft::folder
