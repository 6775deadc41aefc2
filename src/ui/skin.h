/// @brief The program's look: a style sheet from the skin folder.
#pragma once

#include <QString>

namespace quavix {

/// Where the skins lie for a program in `programFolder`: the folder "skin" beside it when there
/// is one (the build tree), else the installed data folder (share/quavix/skin, reached from the
/// program's own folder so that the whole installation can move).
QString SkinFolder(const QString& programFolder);

/// The colour of links in the program's texts: it reads on the light look and on the dark skin.
inline constexpr const char* kLinkColour = "#4ea3e6";

/// Applies "<folder>/<name>.qss" to the whole application, its pictures ("skin:check.png") taken
/// from the same folder; false (and the plain look) when the file cannot be read.
bool ActivateSkin(const QString& folder, const QString& name);

}  // namespace quavix
