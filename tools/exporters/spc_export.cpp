/*
 * Turns one measurement protocol into an AQDEF or a QIF file through a single shared run. The
 * header labels are loaded first, then run_exporter gets a callback that walks the protocol into a
 * reader, builds the document from it and hands that to the writer of the chosen format.
 */
#include "exporters/spc_export.h"

#include "export/name_uuid.h"
#include "export/spc_document.h"
#include "export/spc_writers.h"
#include "platform/file_names.h"
#include "platform/textfile.h"

namespace tabulix::exporters {

exporter_arguments read_spc_arguments(const std::vector<std::string>& arguments)
{
    exporter_arguments result = read_exporter_arguments(arguments);
    // Exactly four arguments keep the parsed value; three or five both give 1.
    if (arguments.size() != 4)
        result.write_unnumbered_rows = 1;
    return result;
}

namespace {

const exporter_output aqdef_output = {
    .file_name = file_names::tabdfq_file,
    .extension = ".dfq",
    .create_failure = "cannot create the AQDEF file",
    .write_failure = "cannot write the AQDEF file",
};

const exporter_output qif_output = {
    .file_name = file_names::tabqif_document,
    .extension = ".qif",
    .create_failure = "cannot create the QIF file",
    .write_failure = "cannot write the QIF file",
};

}  // namespace

platform::outcome run_spc_exporter(const exporter_arguments& arguments, spc_format format)
{
    // A further format needs a case here and in the callback: this choice falls back to AQDEF, the
    // callback to QIF.
    const exporter_output& what = format == spc_format::qif ? qif_output : aqdef_output;
    // Joined without a separator, so the folder must end with one.
    const std::string protocol_path = arguments.folder + arguments.protocol_file;
    const header_labels labels = read_header_labels(arguments.folder);
    if (labels.read_failed)
        return platform::file_failure("cannot read the settings file", labels.path);

    const document_writer write = [&](platform::text_writer& output, const std::string&,
                                      const exporter_walk& walk) -> platform::outcome {
        spc_protocol_reader reader(labels, arguments.write_unnumbered_rows);
        if (!walk(reader.settings()))
            return {};  // the run gives back the failed read
        // The reader has rows and header to give only after the walk.
        spc_document document = single_protocol_document(reader.rows(), reader.row_count(), reader.header(),
                                                         measurement_date_time(reader.header(), protocol_path));
        if (format == spc_format::aqdef) {
            write_aqdef(document, output);
            return {};
        }
        std::string bytes;
        if (!platform::read_file_binary(protocol_path, bytes))
            return platform::file_failure("cannot read the protocol", protocol_path);
        // Only the protocol's bytes go in, not its path; the id must be set before write_qif.
        name_uuid uuid;
        uuid.add(bytes);
        document.qpid = uuid.text();
        write_qif(document, output);
        return {};
    };
    return run_exporter(arguments, what, write);
}

}  // namespace tabulix::exporters
