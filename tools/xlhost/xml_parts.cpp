/*
 * Matches XML names by namespace and local name, so that parts using any prefix are understood
 * alike. A qualified name is split at its colon, the prefix is looked up in the declarations
 * around the element, and the address found is compared with the accepted ones. Loading and
 * serializing enclose these lookups and keep the text's layout.
 */
#include "xlhost/xml_parts.h"

namespace tabulix::xlhost {

namespace {

// The namespace a prefix stands for at an element (the default namespace for
// an empty prefix).
std::string_view namespace_of(pugi::xml_node element, std::string_view prefix)
{
    // Walks outwards from the element, so the nearest declaration wins, as XML scoping demands.
    // The view points into the document and lasts only as long as that attribute does.
    const std::string declaration = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent()) {
        if (pugi::xml_attribute a = n.attribute(declaration.c_str()))
            return a.value();
    }
    return {};
}

class string_writer : public pugi::xml_writer {
public:
    // Keeps a reference to the string, which must outlive the writer.
    explicit string_writer(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

}  // namespace

bool load_part(pugi::xml_document& doc, const std::string& data)
{
    return static_cast<bool>(doc.load_buffer(data.data(), data.size(), parse_options));
}

std::string serialize(pugi::xml_document& doc)
{
    for (pugi::xml_node n : doc.children()) {
        if (n.type() == pugi::node_declaration) {
            if (pugi::xml_attribute encoding = n.attribute("encoding"))
                encoding.set_value("UTF-8");
        }
    }
    std::string out;
    string_writer writer(out);
    // Raw format adds no indentation or line breaks to those kept by parsing. The declaration flag
    // just stops pugixml from adding one of its own; a declaration in the document is still
    // written.
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

std::string_view prefix_of(std::string_view qualified)
{
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}

std::string_view local_of(std::string_view qualified)
{
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

bool one_of(std::string_view text, std::initializer_list<std::string_view> choices)
{
    for (std::string_view c : choices)
        if (text == c)
            return true;
    return false;
}

bool is_element(pugi::xml_node node, std::string_view local, std::initializer_list<std::string_view> namespaces)
{
    // The node type and local name are checked first, which spares most nodes the walk through
    // their ancestors.
    return node.type() == pugi::node_element && local_of(node.name()) == local &&
           one_of(namespace_of(node, prefix_of(node.name())), namespaces);
}

pugi::xml_node child_element(pugi::xml_node parent, std::string_view local,
                             std::initializer_list<std::string_view> namespaces)
{
    // Looks at direct children only and returns the first match, or a null node that callers can
    // test or query further.
    for (pugi::xml_node n : parent.children())
        if (is_element(n, local, namespaces))
            return n;
    return {};
}

pugi::xml_attribute relationship_id(pugi::xml_node element)
{
    for (pugi::xml_attribute a : element.attributes()) {
        const std::string_view name = a.name();
        // An attribute without a prefix belongs to no namespace, even where a default one is
        // declared, so a plain "id" is passed over.
        if (local_of(name) == "id" && !prefix_of(name).empty() &&
            one_of(namespace_of(element, prefix_of(name)), relationship_ns))
            return a;
    }
    return {};
}

std::string prefix_with_colon(pugi::xml_node element)
{
    const std::string_view prefix = prefix_of(element.name());
    return prefix.empty() ? std::string() : std::string(prefix) + ":";
}

}  // namespace tabulix::xlhost
