#pragma once
// Included ahead of every test source (see tests/CMakeLists.txt): gtest
// prints QStrings and lists of them as text in failure messages, not as bytes.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}
