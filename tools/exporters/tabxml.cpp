// tabxml: a protocol printout as an XML document.
//
//   tabxml <folder> <protocol file> [<header lines> [<write unnumbered rows>]]
//
// Writes "tabxml.xml" in the folder (the folder and number, the protocol's
// first lines as header elements, one <dataline> per measurement), copies the
// protocol to <number>.txt and the document to <number>.xml there, and prints
// the protocol number.
#include <cstdio>
#include <string>
#include <string_view>

#include "export/exporter.h"
#include "frontend/frontend.h"
#include "platform/file_names.h"
#include "platform/local_text.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/encoders.h"
#include "export/row_writers.h"
#include "protocol/text.h"
#include "protocol/walk.h"

namespace {

using namespace tabulix;

// The file carries the protocol's bytes as they are, so it names their code page.
const char* const document_start = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<tabxml>\n  <protokoll>\n";

// Control characters other than the tab cannot stand in an XML 1.0 document:
// they are left out.
std::string without_controls(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
            out += c;
    return out;
}

// The five bytes that Windows-1252 leaves undefined are written as references
// to the characters Windows reads them as (the controls of the same number),
// since a reader that decodes the declared code page rejects the bytes.
std::string with_undefined_bytes_as_references(std::string_view text)
{
    std::string out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            out += "&#" + std::to_string(b) + ";";
        else
            out += c;
    }
    return out;
}

// A text from the protocol as element content.
std::string protocol_text(std::string_view text)
{
    std::string escaped;
    xml_escape(escaped, without_controls(text));
    return with_undefined_bytes_as_references(escaped);
}

// The folder as element content, in its display form (a Linux name converted
// from UTF-8). The document gives the folder as it was given, so only what
// element content cannot hold is replaced: & < > as entities (a folder such
// as "R&D" still gives a well-formed document), the controls left out. The
// protocol's texts go through xml_escape instead, whose entities for quotes,
// apostrophes and the sharp s would change the folder's text.
std::string folder_text(std::string_view folder)
{
    std::string out;
    platform::append_name_to_markup(out, folder, [](std::string& dest, std::string_view run) {
        std::string escaped;
        for (char c : without_controls(run)) {
            if (c == '&')
                escaped += "&amp;";
            else if (c == '<')
                escaped += "&lt;";
            else if (c == '>')
                escaped += "&gt;";
            else
                escaped += c;
        }
        dest += with_undefined_bytes_as_references(escaped);
    });
    return out;
}

// The document: the folder and number, the header lines as header elements,
// one <dataline> per row.
int write_document(platform::text_writer& document, const std::string& number, const exporter_walk& walk)
{
    std::string text = document_start;
    text += "    <work_path>" + folder_text(walk.arguments().folder) + "</work_path>\n";
    text += "    <work_file>" + number + ".xml</work_file>\n";
    text += "    <header>\n";
    document.write(text);
    const int header_lines = walk.arguments().header_lines;
    bool header_open = true;
    auto close_header = [&] {
        if (header_open)
            document.write("    </header>\n");
        header_open = false;
    };
    if (header_lines == 0)
        close_header();

    walk_settings settings = walk.settings(decimal_point);
    settings.header_line = [&](long long counter, std::string_view line) {
        const std::string tag = "header_line" + std::to_string(counter);
        const std::string content = protocol_text(without_line_end(line, lone_line_end::removed));
        document.write("      <" + tag + ">" + content + "</" + tag + ">\n");
    };
    settings.element_text = [](std::string& element) { element = protocol_text(element); };
    int count = 0;
    settings.row = [&](const protocol_row& row, const row_texts& texts) {
        count = write_xml_dataline(document, row, texts, count);
    };
    settings.line_handled = [&](long long counter) {
        if (counter == header_lines)
            close_header();
    };
    walk(settings);
    close_header();
    document.write("  </protokoll>\n</tabxml>\n");
    return 0;
}

const exporter_output document_output = {
    .file_name = file_names::tabxml_document,
    .extension = ".xml",
    .create_failure = "cannot create the XML file",
    .write_failure = "cannot write the XML file",
};

}  // namespace

// The answer to --help.
constexpr const char* help_text =
    "Usage: tabxml FOLDER PROTOCOL [HEADERLINES [UNNUMBERED]]\n"
    "Converts the protocol printout FOLDER+PROTOCOL into the XML file\n"
    "FOLDER+tabxml.xml, copies the protocol to NUMBER.txt and the XML file to\n"
    "NUMBER.xml in FOLDER and prints the protocol number.\n"
    "FOLDER ends with the path separator. More: man tabxml\n";

int main(int argc, char** argv)
{
    tabulix::platform::set_arguments(argc, argv);
    tabulix::frontend::set_program_name("tabxml");
    if (tabulix::frontend::answer_help(help_text))
        return 0;
    return tabulix::run_exporter(tabulix::read_exporter_arguments(tabulix::frontend::arguments()), document_output,
                                 write_document);
}
