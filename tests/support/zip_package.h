// Writes a ZIP archive in memory, for workbooks made by tests and benchmarks.
#pragma once

#include <zip.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace quavix::testing {

/// The archive of these (name, content) parts, deflated; empty when libzip fails.
inline std::string ZipPackage(const std::vector<std::pair<std::string, std::string>>& parts) {
    zip_error_t error;
    zip_error_init(&error);
    // The archive is written into this growable memory source; keeping an extra reference lets it
    // outlive zip_close, so its bytes can be read back afterwards.
    zip_source_t* archive = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(archive);
    zip_t* zip = zip_open_from_source(archive, ZIP_TRUNCATE, &error);
    // Each part's source points into `content` without copying it, and libzip reads it only at
    // zip_close, so `parts` must stay alive until then.
    for (const auto& [name, content] : parts)
        zip_file_add(zip, name.c_str(), zip_source_buffer(zip, content.data(), content.size(), 0), ZIP_FL_OVERWRITE);
    std::string bytes;
    // Only when closing and reopening succeed are the bytes read: the size comes from seeking to
    // the end, then the source is rewound and read whole; otherwise the result stays empty.
    if (zip_close(zip) == 0 && zip_source_open(archive) == 0) {
        zip_source_seek(archive, 0, SEEK_END);
        bytes.resize(static_cast<std::size_t>(zip_source_tell(archive)));
        zip_source_seek(archive, 0, SEEK_SET);
        zip_source_read(archive, bytes.data(), bytes.size());
        zip_source_close(archive);
    }
    // Drops the reference taken by zip_source_keep.
    zip_source_free(archive);
    zip_error_fini(&error);
    return bytes;
}

/// A workbook whose first sheet (in workbook order) is `sheetData` and whose second, listed
/// after it but stored as sheet1.xml, holds "decoy"; with shared strings when they are given.
inline std::string WorkbookPackage(const std::string& sheetData, const std::string& sharedStrings = {}) {
    const std::string main = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    // Ends in a slash so that type names can be appended to it; the workbook's r namespace uses it
    // without that slash.
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // "Data" is listed first but has the higher sheetId, and its target is an absolute path that
    // resolves through ".." to data.xml, so a reader that goes by sheetId or by file name gets
    // "decoy" instead.
    std::vector<std::pair<std::string, std::string>> parts = {
        {"_rels/.rels",
         R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type=")" + rel + R"(officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         "<workbook " + main + R"( xmlns:r=")" + rel.substr(0, rel.size() - 1) + R"("><sheets>)"
         R"(<sheet name="Data" sheetId="2" r:id="rId7"/><sheet name="Other" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type=")" + rel + R"(worksheet" Target="worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId7" Type=")" + rel + R"(worksheet" Target="/xl/worksheets/../worksheets/data.xml"/>)" +
             (sharedStrings.empty() ? "" : R"(<Relationship Id="rId3" Type=")" + rel + R"(sharedStrings" Target="strings.xml"/>)") +
             "</Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet " + main + R"(><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>decoy</t></is></c></row></sheetData></worksheet>)"},
        {"xl/worksheets/data.xml", "<worksheet " + main + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
    };
    // The part is added only when the relationship above was written, so the two always match.
    if (!sharedStrings.empty()) parts.push_back({"xl/strings.xml", "<sst " + main + ">" + sharedStrings + "</sst>"});
    return ZipPackage(parts);
}

}  // namespace quavix::testing
