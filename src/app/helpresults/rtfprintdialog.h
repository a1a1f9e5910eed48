#pragma once
// RTFPRINT: the options of the non-help RTF export (the font choice, smart
// build and the tags), and the same dialog in the search for topics without
// a HelpTopic statement, where it only explains and asks to go on. The
// record's other fields pass through unchanged.

#include "core/helpgen/analysis/helpgenoptions.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace topicraft::app {

class RtfPrintDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Export, MissingHelpTopics };
    static constexpr int kPicture = 904, kStandardFont = 103, kFolderFont = 104, kSmartBuild = 113,
                         kTagLabel = 1002, kTagEdit = 108;
    static constexpr int kExportHelp = 290, kMissingHelpTopicsHelp = 5177;

    RtfPrintDialog(Mode mode, const helpgen::HelpGenOptions& record, std::function<void(int)> help,
                   QWidget* parent = nullptr);

    // The record as OK left it (the tag list in its stored form).
    const helpgen::HelpGenOptions& record() const { return m_record; }

    // OK: the controls into the record; an invalid tag keeps the dialog
    // open with the tag field selected, after the message.
    void accept() override;

private:
    Mode m_mode;
    helpgen::HelpGenOptions m_record;
    QRadioButton* m_standardFont = nullptr;
    QRadioButton* m_folderFont = nullptr;
    QCheckBox* m_smart = nullptr;
    QLineEdit* m_tags = nullptr;
};

} // namespace topicraft::app
