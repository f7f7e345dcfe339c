// The program's texts are UTF-8, in the core and in its files; Qt's are QString. These two are the
// one edge between them, for the window's controls and for the drawing code.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kev {

// Bytes that are not UTF-8 become U+FFFD.
inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

} // namespace kev
