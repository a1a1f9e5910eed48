#pragma once
// UTF-8 texts of the core to and from Qt strings.

#include "core/base/stringtable.h"

#include <QString>
#include <string>
#include <string_view>

namespace topicraft::app {

inline QString qtext(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
// A text of the string table.
inline QString qtext(int messageId) {
    return qtext(StringTable::text(messageId));
}
inline std::string utf8(const QString& s) {
    return s.toStdString();
}

} // namespace topicraft::app
