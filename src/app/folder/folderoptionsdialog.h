#pragma once
// Options for this ZestFolder (dialog ZESTOPTIONS): the per-folder options
// of the folder header. Works on a copy of the header; on OK the values are
// checked and stored there (core's FolderOptions), and the owner applies
// header() to the folder.

#include "core/folder/folderheader.h"
#include "core/folder/folderoptions.h"

#include <QDialog>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace topicraft::folder {
class Folder;
}

namespace topicraft::app {

class FolderOptionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 309;

    // What OK needs beyond the header: the rare flag NoRestoreFolder and the
    // name of the INI file that holds it.
    struct Settings {
        bool noRestoreFolder = false;
        std::string settingsFile;
    };

    FolderOptionsDialog(const folder::FolderHeader& header, bool untitled, Settings settings,
                        std::function<void(int)> help, QWidget* parent = nullptr);

    // The header with the options stored, once accepted.
    const folder::FolderHeader& header() const { return m_header; }

    // Stays open, with the field's message and the focus on it, while a
    // value is refused.
    void accept() override;

    // The whole command: the dialog on the folder's header and, on OK, the
    // options applied to the folder. True when accepted.
    static bool run(folder::Folder& folder, const Settings& settings, std::function<void(int)> help,
                    QWidget* parent);

private:
    void chooseFont();
    QCheckBox* check(int id, const QString& text, bool on);
    QRadioButton* radio(int id, const QString& text, bool on, QButtonGroup* group);

    folder::FolderHeader m_header;
    folder::FolderOptions m_options;
    Settings m_settings;
    std::function<void(int)> m_help;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_tabSize = nullptr;
    QRadioButton* m_cascaded = nullptr;
    QRadioButton* m_lastPosition = nullptr;
    QRadioButton* m_onTop = nullptr;
    QRadioButton* m_noPrefix = nullptr;
    QRadioButton* m_date = nullptr;
    QRadioButton* m_dateTime = nullptr;
    QCheckBox* m_longDate = nullptr;
    QCheckBox* m_restore = nullptr;
    QCheckBox* m_noEditorOnAdd = nullptr;
    QCheckBox* m_noBackup = nullptr;
};

} // namespace topicraft::app
