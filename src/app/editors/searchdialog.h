#pragma once
// The Find dialog (32528, "Search") and the Replace dialog (32529,
// "Replace") of the edit windows, filled from a search record; record()
// gives it back as the user left it. Controls carry their ids as object names.
// A folder window's dialogs (1000 and 1001) also ask whether topic texts are
// searched and whether the search starts at the first topic; for Select
// Topics Containing Text the second is checked and hidden, and the record
// keeps where a search starts as it was.

#include "core/editing/searchrecord.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace topicraft::app {

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Find, Replace };
    enum class Scope { Editor, Folder, FolderSelect };
    static constexpr int kFindDialogId = 32528;
    static constexpr int kReplaceDialogId = 32529;
    static constexpr int kFolderFindDialogId = 1000;
    static constexpr int kFolderReplaceDialogId = 1001;
    static constexpr int kAlsoContentsId = 101;
    static constexpr int kFromFirstTopicId = 102;
    static constexpr int kSearchTextId = 4089;
    static constexpr int kCaseSensitiveId = 4088;
    static constexpr int kReplaceTextId = 4087;
    static constexpr int kAllOccurrencesId = 4086;
    static constexpr int kPromptId = 4085;

    SearchDialog(Mode mode, const editing::SearchRecord& record, QWidget* parent = nullptr,
                 Scope scope = Scope::Editor);

    editing::SearchRecord record() const;

private:
    Mode m_mode;
    Scope m_scope;
    editing::SearchRecord m_record;
    QLineEdit* m_search = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_case = nullptr;
    QCheckBox* m_all = nullptr;
    QCheckBox* m_prompt = nullptr;
    QCheckBox* m_contents = nullptr;
    QCheckBox* m_fromFirst = nullptr;
};

} // namespace topicraft::app
