/// @brief Finding an XML workbook's first worksheet and its shared strings by the relationships.
#pragma once

#include "workbook/zip_archive.h"

#include <string>

namespace quavix {

struct WorkbookParts {
    std::string worksheet;      ///< the first worksheet in workbook order (chart sheets skipped)
    std::string sharedStrings;  ///< empty when the workbook has none
};

/// Follows _rels/.rels to the workbook, its sheet list to the first worksheet's relationship id,
/// and the workbook's relationships to the parts' names. False, with `problem` set, when a part is
/// missing, too large or not well-formed, or there is no worksheet.
bool FindWorkbookParts(ZipArchive& zip, WorkbookParts& parts, std::string& problem);

}  // namespace quavix
