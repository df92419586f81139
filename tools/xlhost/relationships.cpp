/*
 * Works out the names that tie the parts of an Office package together and reads the lists of
 * relationships between them. A part name leads to its .rels part, the entries read from there
 * give targets, and resolve_target turns each target into a zip entry name, using the source
 * part's folder from folder_of.
 */
#include "xlhost/relationships.h"

#include "protocol/text.h"
#include "xlhost/xml_parts.h"

namespace tabulix::xlhost {

bool same_part_name(std::string_view a, std::string_view b) { return platform::ascii_equal_ignoring_case(a, b); }

// --- parts and relationships ------------------------------------------------

std::string folder_of(std::string_view part_name)
{
    const auto slash = part_name.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part_name.substr(0, slash + 1));
}

std::string relationships_part(std::string_view part_name)
{
    const auto slash = part_name.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? part_name : part_name.substr(slash + 1);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty name gives "_rels/.rels",
    // which holds the relationships of the package itself.
    return folder_of(part_name) + "_rels/" + std::string(file) + ".rels";
}

// The zip entry name a relationship target names, seen from a source folder.
std::string resolve_target(std::string_view source_folder, std::string_view target)
{
    // A leading slash means the package root, so the folder is ignored. Otherwise the folder must
    // bring its closing slash: "xl/" and "../docProps/app.xml" give "docProps/app.xml".
    std::string path =
        target.starts_with('/') ? std::string(target.substr(1)) : std::string(source_folder) + std::string(target);
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." at the top is dropped, so the result cannot climb out of the package.
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string resolved;
    for (const auto& s : segments) {
        if (!resolved.empty())
            resolved += '/';
        resolved += s;
    }
    return resolved;
}

bool read_relationships(const std::string& data, std::vector<relationship>& out)
{
    pugi::xml_document doc;
    if (!load_part(doc, data))
        return false;
    pugi::xml_node root = doc.document_element();
    if (!is_element(root, "Relationships", package_relationship_ns))
        return false;
    for (pugi::xml_node n : root.children()) {
        if (!is_element(n, "Relationship", package_relationship_ns))
            continue;
        // pugixml returns an empty string for a missing attribute, so incomplete entries are still
        // added, and one without TargetMode counts as internal. Entries are appended to what the
        // list already holds.
        out.push_back({n.attribute("Id").value(), n.attribute("Type").value(), n.attribute("Target").value(),
                       std::string_view(n.attribute("TargetMode").value()) == "External"});
    }
    return true;
}

}  // namespace tabulix::xlhost
