/// @brief Where a save writes: the name given with its type's suffix, and no file replaced unasked.
#pragma once

#include "ui/prompter.h"

#include <optional>

namespace quavix {

/// The file a save writes and the type it is written as.
struct SaveTarget {
    QString path;
    std::size_t type = 0;
};

/// A name that ends in the suffix of one of the question's types keeps it, and that type decides
/// the format (a typed "run1.xls" is not made "run1.xls.xls", a typed "a.png" is never written as
/// PDF); any other name gets the first suffix of the type chosen in the dialog.
SaveTarget SaveTargetFor(const SaveAnswer& answer, const SaveQuestion& question);

/// Asks for a name until the user chooses one whose file does not exist yet or may be replaced;
/// none when the user cancels. A refused replacement opens the dialog again, in the same folder.
std::optional<SaveTarget> AskSaveTarget(Prompter& prompter, SaveQuestion question);

}  // namespace quavix
