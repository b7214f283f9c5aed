#pragma once
// The one place where the core's UTF-8 std::string meets QString. Shared by the whole Qt
// edge: the list view, the option-control adapters and shell services, the forms.
#include <QString>
#include <string>

namespace platform {
inline QString ToQt(const std::string& text) { return QString::fromStdString(text); }
inline std::string FromQt(const QString& text) { return text.toStdString(); }
}  // namespace platform
