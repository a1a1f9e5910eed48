#pragma once
// The controls every option dialog builds the same way: controls named by
// their dialog ids (for tests and help), check boxes, and the OK, Cancel
// and Help row.

#include <QString>
#include <functional>

class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QWidget;

namespace topicraft::app {

class OptionControls {
public:
    static constexpr int kOk = 1, kCancel = 2, kHelp = 998;

    static QString idName(int id);
    static QCheckBox* check(QWidget* parent, int id, const QString& text, bool on);
    // OK (the default button) runs the dialog's accept(), Cancel its
    // reject(), Help calls `help` with `helpContext` when there is a `help`.
    static QDialogButtonBox* buttons(QDialog* dialog, std::function<void(int)> help,
                                     int helpContext);
    // OK and Cancel alone, for a dialog that has no help topic.
    static QDialogButtonBox* buttons(QDialog* dialog);
};

} // namespace topicraft::app
