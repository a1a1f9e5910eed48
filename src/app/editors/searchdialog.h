#pragma once
// The Find dialog (32528, "Search") and the Replace dialog (32529,
// "Replace") of the edit windows, filled from a search record; record()
// gives it back as the user left it. Controls carry their ids as object names.

#include "core/editing/searchrecord.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace topicraft::app {

class SearchDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Find, Replace };
    static constexpr int kFindDialogId = 32528;
    static constexpr int kReplaceDialogId = 32529;
    static constexpr int kSearchTextId = 4089;
    static constexpr int kCaseSensitiveId = 4088;
    static constexpr int kReplaceTextId = 4087;
    static constexpr int kAllOccurrencesId = 4086;
    static constexpr int kPromptId = 4085;

    SearchDialog(Mode mode, const editing::SearchRecord& record, QWidget* parent = nullptr);

    editing::SearchRecord record() const;

private:
    Mode m_mode;
    editing::SearchRecord m_record;
    QLineEdit* m_search = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_case = nullptr;
    QCheckBox* m_all = nullptr;
    QCheckBox* m_prompt = nullptr;
};

} // namespace topicraft::app
