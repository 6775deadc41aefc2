/// @brief Finding an XML workbook's first worksheet and its shared strings by the relationships.
#include "workbook/xlsx_package.h"

#include "workbook/workbook_limits.h"
#include "workbook/xml_scanner.h"

#include <pugixml.hpp>

#include <optional>
#include <vector>

namespace quavix {

namespace {

// A part's relationship target, relative to the part's folder unless it starts with "/".
std::string ResolveTarget(const std::string& part, std::string_view target) {
    // Builds the path before it is normalised. A target starting with "/" is taken from the
    // archive root. Any other target is put after the part's folder. For the package root "" there
    // is no '/', so rfind gives npos and npos + 1 is 0, which leaves an empty folder. Example:
    // part "xl/workbook.xml" with target "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml".
    std::string path = target.starts_with("/") ? std::string(target.substr(1))
                                               : part.substr(0, part.rfind('/') + 1) + std::string(target);
    // Normalises the path segment by segment. Empty and "." segments are dropped. A ".." removes
    // the segment before it and never climbs above the root. Example:
    // "xl/../xl/./worksheets//sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    std::vector<std::string> segments;
    // The bound is `<=`, and slash is clamped to the path's size when find gives npos. Together
    // these make the text after the last '/' (or the whole path when there is none) the final
    // segment.
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string segment = path.substr(at, slash - at);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        at = slash + 1;
    }
    std::string resolved;
    // Joined with single slashes, so the result never starts or ends with "/".
    for (const std::string& segment : segments) resolved += (resolved.empty() ? "" : "/") + segment;
    return resolved;
}

std::string RelationshipsOf(const std::string& part) {
    // For "" this gives "_rels/.rels". For "xl/workbook.xml" it gives
    // "xl/_rels/workbook.xml.rels".
    const std::size_t slash = part.rfind('/') + 1;  // 0 when there is none
    return part.substr(0, slash) + "_rels/" + part.substr(slash) + ".rels";
}

struct Relationship {
    std::string type;  // the last segment of its type URI: "officeDocument", "worksheet", ...
    std::string target;
};

// The relationships of a part, by their Id.
std::optional<std::vector<std::pair<std::string, Relationship>>> ReadRelationships(ZipArchive& zip,
                                                                                    const std::string& part,
                                                                                    std::string& problem) {
    std::string xml;
    const std::string name = RelationshipsOf(part);
    // Read whole, so it is bounded by kMaxSmallXmlBytes. On failure the archive's own problem is
    // passed on.
    if (!zip.ReadPart(name, kMaxSmallXmlBytes, xml)) {
        problem = zip.problem();
        return std::nullopt;
    }
    pugi::xml_document doc;
    // Parsed in place inside `xml`. Every value taken from `doc` is copied into a std::string
    // before both go out of scope.
    if (!doc.load_buffer_inplace(xml.data(), xml.size())) {
        problem = "its part " + name + " is not well-formed XML";
        return std::nullopt;
    }
    std::vector<std::pair<std::string, Relationship>> found;
    // Only the root's children are looked at, by local name, so a prefixed Relationship counts
    // too. External targets are skipped, so every entry kept names a path inside the package.
    for (const pugi::xml_node node : doc.document_element().children()) {
        if (XmlLocalName(node.name()) != "Relationship" || std::string_view(node.attribute("TargetMode").value()) == "External")
            continue;
        // After the last '/' of the type. With no '/', npos + 1 is 0 and the whole type is kept. A
        // missing Id or Type reads as an empty string.
        const std::string_view type = node.attribute("Type").value();
        found.push_back({node.attribute("Id").value(),
                         {std::string(type.substr(type.rfind('/') + 1)), ResolveTarget(part, node.attribute("Target").value())}});
    }
    // Kept in document order with duplicates, so FindById and FindByType both return the first
    // match.
    return found;
}

// A linear scan that returns the first entry with this Id, or nullptr.
const Relationship* FindById(const std::vector<std::pair<std::string, Relationship>>& relationships, std::string_view id) {
    for (const auto& [key, relationship] : relationships)
        if (key == id) return &relationship;
    return nullptr;
}

const Relationship* FindByType(const std::vector<std::pair<std::string, Relationship>>& relationships,
                               std::string_view type) {
    for (const auto& [key, relationship] : relationships)
        if (relationship.type == type) return &relationship;
    return nullptr;
}

// The relationship ids of the workbook's sheets, in workbook order.
std::optional<std::vector<std::string>> ReadSheetIds(ZipArchive& zip, const std::string& workbook, std::string& problem) {
    std::string xml;
    if (!zip.ReadPart(workbook, kMaxSmallXmlBytes, xml)) {
        problem = zip.problem();
        return std::nullopt;
    }
    pugi::xml_document doc;
    if (!doc.load_buffer_inplace(xml.data(), xml.size())) {
        problem = "its part " + workbook + " is not well-formed XML";
        return std::nullopt;
    }
    std::vector<std::string> ids;
    // Looks for <sheets> among the root's children and for <sheet> inside it. On each sheet, any
    // prefixed attribute whose local name is "id" (the relationship id) is taken. An unprefixed
    // "id" or "sheetId" is not.
    for (const pugi::xml_node sheets : doc.document_element().children()) {
        if (XmlLocalName(sheets.name()) != "sheets") continue;
        for (const pugi::xml_node sheet : sheets.children()) {
            if (XmlLocalName(sheet.name()) != "sheet") continue;
            for (const pugi::xml_attribute attribute : sheet.attributes())
                if (std::string_view name = attribute.name(); name.find(':') != std::string_view::npos && XmlLocalName(name) == "id")
                    ids.push_back(attribute.value());
        }
    }
    // May be empty. The caller then finds no worksheet and reports it.
    return ids;
}

}  // namespace

bool FindWorkbookParts(ZipArchive& zip, WorkbookParts& found, std::string& problem) {
    // The empty part name selects the package's own relationships, "_rels/.rels".
    const auto package = ReadRelationships(zip, "", problem);
    if (!package) return false;
    const Relationship* document = FindByType(*package, "officeDocument");
    if (!document) {
        problem = "it is a ZIP archive but not a workbook (no office document in it)";
        return false;
    }
    const std::string workbook = document->target;
    // The sheet order comes from the workbook part and the sheet targets from its relationships.
    // Either failing leaves `problem` set and stops.
    const auto sheetIds = ReadSheetIds(zip, workbook, problem);
    if (!sheetIds) return false;
    const auto parts = ReadRelationships(zip, workbook, problem);
    if (!parts) return false;
    // The first sheet that is a worksheet (a chart sheet has no cells).
    for (const std::string& id : *sheetIds) {
        // Ids with no relationship, and sheets of another type such as a chart sheet, are passed
        // over. The first match in workbook order wins.
        if (const Relationship* sheet = FindById(*parts, id); sheet && sheet->type == "worksheet") {
            found.worksheet = sheet->target;
            break;
        }
    }
    if (found.worksheet.empty()) {
        problem = "its workbook has no worksheet";
        return false;
    }
    // Found by type, not by sheet. An empty name tells Convert to read no shared strings.
    const Relationship* shared = FindByType(*parts, "sharedStrings");
    found.sharedStrings = shared ? shared->target : std::string();
    return true;
}

}  // namespace quavix
