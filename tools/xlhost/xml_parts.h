// The XML of a workbook's parts: names and namespaces as the package format
// writes them (transitional and strict), and text in and out unchanged.
#pragma once

#include <initializer_list>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace tabulix::xlhost {

// Spreadsheet and relationship namespaces, transitional and strict.
inline const std::initializer_list<std::string_view> spreadsheet_ns = {
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    "http://purl.oclc.org/ooxml/spreadsheetml/main",
};
inline const std::initializer_list<std::string_view> relationship_ns = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships",
};
inline const std::initializer_list<std::string_view> package_relationship_ns = {
    "http://schemas.openxmlformats.org/package/2006/relationships",
};
inline const std::initializer_list<std::string_view> content_types_ns = {
    "http://schemas.openxmlformats.org/package/2006/content-types",
};

// XML parts are read with everything kept (declaration, comments, blank text)
// and line ends as they are, so that what is not changed is written back as it was.
constexpr unsigned parse_options = (pugi::parse_full | pugi::parse_ws_pcdata) & ~pugi::parse_eol;

// Reads a part's text into doc; false when it is not well-formed XML.
bool load_part(pugi::xml_document& doc, const std::string& data);

// The document as UTF-8 text; a declaration naming another encoding is corrected.
std::string serialize(pugi::xml_document& doc);

std::string_view prefix_of(std::string_view qualified);
std::string_view local_of(std::string_view qualified);
bool one_of(std::string_view text, std::initializer_list<std::string_view> choices);

// An element with this local name in one of these namespaces.
bool is_element(pugi::xml_node node, std::string_view local, std::initializer_list<std::string_view> namespaces);
pugi::xml_node child_element(pugi::xml_node parent, std::string_view local,
                             std::initializer_list<std::string_view> namespaces);

// The relationship id attribute (r:id) of an element.
pugi::xml_attribute relationship_id(pugi::xml_node element);

// The prefix with its colon that an element's name carries ("x:" or "").
std::string prefix_with_colon(pugi::xml_node element);

}  // namespace tabulix::xlhost
