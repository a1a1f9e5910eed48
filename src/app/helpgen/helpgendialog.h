#pragma once
// HELPGEN, the Help Generation Options dialog: the folder's options in
// their controls with the rules of the shortcut boxes, and on OK the texts
// checked, the options stored in the folder and the build run. While the
// build runs and while it waits for the compiler, OK and Cancel are
// disabled and the dialog stays modal, so that nothing else of the program
// changes the folder meanwhile; the progress window is its child and takes
// its Cancel and Stop Waiting.

#include "app/helpgen/helpgenenvironment.h"
#include "core/helpgen/analysis/helpgenoptions.h"
#include "core/helpgen/compiler/compilerstep.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace topicraft::folder {
class Folder;
}

namespace topicraft::app {

class HelpBuildSession;

class HelpGenDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialog = 8;
    static constexpr int kTitle = 101, kCopyright = 102, kFontStandard = 103, kFontFolder = 104,
                         kCompress = 105, kRemoveBrowse = 106, kCdRom = 107, kTags = 108,
                         kJustRtf = 109, kJustCompile = 110, kGenerateInc = 111, kSmartBuild = 113,
                         kNoWait = 114, kKeepHpj = 115;
    static constexpr int kHelpContext = 416;

    HelpGenDialog(folder::Folder& folder, HelpGenEnvironment environment, QWidget* parent);
    ~HelpGenDialog() override;

    // The whole command after the editors were saved: the dialog, modal,
    // until it closes. True when it closed with OK.
    static bool run(folder::Folder& folder, const HelpGenEnvironment& environment, QWidget* parent);

    QCheckBox* box(int id) const;
    QLineEdit* edit(int id) const;
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The build of the last OK (null before one, and once it is over).
    HelpBuildSession* session() const { return m_session.get(); }
    bool building() const { return m_building; }
    // What the compiler's results came to, for the last build that waited.
    helpgen::CompileOutcome outcome() const { return m_outcome; }

    void accept() override;
    // Cancel before OK closes the dialog; while the build runs it cancels
    // the build, while the compiler runs it stops waiting.
    void reject() override;

private:
    void applyShortcutRules();
    void keepHpjToggled(bool on);
    void readControls(helpgen::HelpGenOptions& o) const;
    void setButtonsEnabled(bool on);
    void buildFinished(helpgen::CompileOutcome outcome);
    QCheckBox* check(int id, const QString& text, bool on);

    folder::Folder& m_folder;
    HelpGenEnvironment m_environment;
    helpgen::HelpGenOptions m_options;
    std::unique_ptr<HelpBuildSession> m_session;
    bool m_building = false;
    helpgen::CompileOutcome m_outcome = helpgen::CompileOutcome::Pending;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_copyright = nullptr;
    QLineEdit* m_tags = nullptr;
    QRadioButton* m_fontStandard = nullptr;
    QRadioButton* m_fontFolder = nullptr;
    QCheckBox* m_compress = nullptr;
    QCheckBox* m_cdRom = nullptr;
    QCheckBox* m_removeBrowse = nullptr;
    QCheckBox* m_keepHpj = nullptr;
    QCheckBox* m_noWait = nullptr;
    QCheckBox* m_smartBuild = nullptr;
    QCheckBox* m_justRtf = nullptr;
    QCheckBox* m_justCompile = nullptr;
    QCheckBox* m_generateInc = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace topicraft::app
