#pragma once
// "Select Topic Beginning With..." (SEARCHTOPIC): a modeless box whose text
// selects, on every change, the first topic of the list beginning with it;
// OK opens that topic. Controls carry their ids as object names.

#include <QDialog>
#include <QPointer>
#include <functional>

class QLineEdit;

namespace topicraft::app {

class TopicListView;

class SearchTopicDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 18;
    static constexpr int kTextId = 4090;
    static constexpr int kMaxText = 80;
    static constexpr int kOk = 1, kCancel = 2, kHelp = 998;
    static constexpr int kHelpContext = 299;

    // `help` opens the program's help at a context. The box is a window of
    // the list's own, so it goes when the list goes.
    SearchTopicDialog(TopicListView& list, std::function<void(int)> help);

    QLineEdit* textField() const { return m_text; }

private:
    void selectMatch(const QString& text);
    void accept() override;

    QPointer<TopicListView> m_list;
    std::function<void(int)> m_help;
    QLineEdit* m_text;
};

} // namespace topicraft::app
