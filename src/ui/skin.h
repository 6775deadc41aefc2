/// @brief The program's look: a style sheet from the skin folder beside the program.
#pragma once

#include <QString>

namespace quavix {

/// Applies "<folder>/<name>.qss" to the whole application; false (and the plain look) when the
/// file cannot be read.
bool ActivateSkin(const QString& folder, const QString& name);

}  // namespace quavix
