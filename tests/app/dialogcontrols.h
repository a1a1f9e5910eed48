#pragma once
// Finding a dialog's controls by their ids and showing a dialog active, for
// the tests of the option dialogs.

#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace topicraft::testing {

template <class W> W* control(QWidget* dialog, int id) {
    W* w = dialog->findChild<W*>(QString::number(id));
    EXPECT_TRUE(w) << id;
    return w;
}

inline void showActive(QWidget* dialog) {
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
}

} // namespace topicraft::testing
