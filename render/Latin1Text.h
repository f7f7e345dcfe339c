// The program's texts are Latin-1 bytes, as the window's controls give them and as the core and
// its files keep them.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kev {

inline QString fromLatin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A character Latin-1 lacks becomes '?'.
inline std::string toLatin1(const QString& text) {
    return text.toLatin1().toStdString();
}

} // namespace kev
