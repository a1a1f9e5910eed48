#pragma once
// One picture of docs/screenshots: the widget as drawn, into `dir`, with a
// line saying whether it was written.

#include <QApplication>
#include <QString>
#include <QWidget>
#include <cstdio>

namespace topicraft::testing {

inline bool saveShot(QWidget* w, const QString& dir, const char* name) {
    QApplication::processEvents();
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toUtf8().constData());
    return ok;
}

} // namespace topicraft::testing
