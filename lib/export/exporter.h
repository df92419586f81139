// The exporters' front end: the command line the protocol exporters share,
//   <folder> <protocol file> [<header lines> [<write unnumbered rows>]],
// the run they share (the protocol opened and its number read, the output
// created, the document written around the walk, a read failure reported)
// and their last step, the numbered copies. The folder ends with the path
// separator; every file path is the folder text joined with a file name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/walk.h"

namespace tabulix {

// Folder and protocol file used when the argument count is wrong.
inline constexpr const char* exporter_default_folder = platform::default_project_folder;
inline constexpr const char* exporter_default_file = "nummer.txt";

struct exporter_arguments {
    std::string folder = exporter_default_folder;
    std::string protocol_file = exporter_default_file;
    int header_lines = 21;
    int write_unnumbered_rows = 0;
};

// Folder and file (2 arguments), then header lines (3), then the flag for
// unnumbered rows (4), each as an integer value; any other count gives the
// defaults for all four.
exporter_arguments read_exporter_arguments(const std::vector<std::string>& arguments);

// The file an exporter writes in the folder and the texts of its failures
// ("<program>: <failure> <path>", the program as main named it).
struct exporter_output {
    const char* file_name = "";       // the output in the folder: "tabcsv.csv"
    const char* extension = "";       // of its numbered copy (run_exporter): ".csv"
    const char* create_failure = "";  // the output cannot be created: "cannot create the table"
    const char* write_failure = "";   // nor written (run_exporter): "cannot write the table"
};

// The walk an exporter writes its document around.
class exporter_walk {
public:
    exporter_walk(platform::text_reader& protocol, const exporter_arguments& arguments)
        : protocol_(protocol), arguments_(arguments)
    {
    }

    // Walk settings with the command line's header lines and flag for
    // unnumbered rows and the given decimal separator; the exporter adds its
    // writers.
    walk_settings settings(char separator) const;
    // The command line (for a document that names the folder or counts the
    // header lines itself).
    const exporter_arguments& arguments() const { return arguments_; }

    // Walks the protocol to its end with the writers of `settings`. False when
    // reading failed: the output is then discarded and the failure reported
    // (write_exporter_output), whatever the document writer writes after it.
    bool operator()(const walk_settings& settings) const;

private:
    platform::text_reader& protocol_;
    const exporter_arguments& arguments_;
};

// An exporter's own part of the run: writes its document into `output`
// around the walk (its start, walk(settings), its end); `number` is the
// protocol number. Gives 0, or the exit code of a failure it has reported
// itself (the output is then discarded).
using document_writer =
    std::function<int(platform::text_writer& output, const std::string& number, const exporter_walk& walk)>;

// The run every exporter begins with: opens the protocol folder+file ("cannot
// read the protocol FILE"), reads its number into `number`, opens `output` on
// folder+what.file_name (what.create_failure), lets `write_document` write the
// document, and discards the output after a read failure in the walk ("cannot
// read the protocol FILE"). Gives 0 with the whole document in `output`, not
// yet committed, or the exit code 1 after the failure line.
int write_exporter_output(const exporter_arguments& arguments, const exporter_output& what,
                          const document_writer& write_document, platform::text_writer& output, std::string& number);

// The whole run of an exporter whose output is its document:
// write_exporter_output, then commit_with_numbered_copies (what.extension,
// what.write_failure). Gives the exit code.
int run_exporter(const exporter_arguments& arguments, const exporter_output& what,
                 const document_writer& write_document);

// The last step of every exporter: the protocol copied to
// <folder><number>.txt and the output to <folder><number><extension> (an
// output that is not there, such as a workbook a script did not leave, is no
// copy to make), each written whole into a temporary file first; only then
// are they put in place together and the number printed. A copy that cannot
// be written is reported (frontend::fail) and leaves every old file as it
// was; a rename that fails after others is reported too ("cannot put in
// place FILE"). Gives the exit code.
int finish_with_numbered_copies(const exporter_arguments& arguments, const std::string& number,
                                const std::string& output_path, const char* extension);

// The same for an output this run writes itself: `output` (the file
// output_path) is closed and put in place together with its copies, which
// are made from what this run wrote, never from what another run may have
// put under output_path meanwhile. A write or close that fails is reported
// as "<write_failure> <output_path>" (exit code 1) and changes no file.
int commit_with_numbered_copies(const exporter_arguments& arguments, const std::string& number,
                                platform::text_writer& output, const std::string& output_path, const char* extension,
                                const char* write_failure);

}  // namespace tabulix
