/*
 * Turns the tally, which keeps its values by characteristic, into a document that keeps them by
 * protocol, and writes that document in two formats. tally_document comes first; set_tally_qpid
 * then adds the identifier, for which it reads the protocol files again, and must run before a
 * file that needs the identifier is written.
 */
#include "tallybook/spc_outputs.h"

#include "export/name_uuid.h"
#include "export/spc_writers.h"

namespace tabulix::tallybook {

spc_document tally_document(const tally& t)
{
    spc_document document;
    const std::size_t count = t.characteristics.size();
    document.characteristics.reserve(count);
    for (const characteristic& c : t.characteristics) {
        spc_characteristic s;
        s.key = c.id;
        s.description = c.name;
        s.nominal = c.nominal;
        s.up_tol = c.up_tol;
        s.low_tol = c.low_tol;
        s.angle = c.angle;
        s.decimals = c.decimals;
        document.characteristics.push_back(std::move(s));
    }
    document.value_sets.resize(t.protocols.size());
    for (std::size_t p = 0; p < t.protocols.size(); ++p) {
        spc_value_set& set = document.value_sets[p];
        // The headers and times may be fewer than the protocols; a set without one keeps its
        // defaults.
        if (p < t.headers.size())
            set.header = t.headers[p];
        if (p < t.date_times.size())
            set.date_time = t.date_times[p];
        // Every set gets one entry per characteristic, so index i means the same characteristic in
        // all sets; entries not filled below remain the placeholders.
        set.values.resize(count);
    }
    if (!t.headers.empty())
        document.part = t.headers.front();
    for (std::size_t i = 0; i < count; ++i) {
        const characteristic& c = t.characteristics[i];
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            // With values from protocols 0, 0 and 2, set 0 takes the first, the second finds the
            // entry present and is dropped, and set 1 keeps its placeholder.
            spc_value& v = document.value_sets[c.protocol_of(k)].values[i];
            if (v.present)
                continue;
            v.present = true;
            v.value = c.values[k];
            v.out = c.outside[k];
        }
    }
    return document;
}

// The order of the protocols is part of the result, as the bytes are added one file after another.
// On failure the document's qpid is left as it was.
bool set_tally_qpid(spc_document& document, const std::string& folder, const tally& t, std::string& failed_path)
{
    name_uuid uuid;
    std::string bytes;
    for (const std::string& name : t.protocols) {
        if (!platform::read_file_binary(folder + name, bytes)) {
            failed_path = folder + name;
            return false;
        }
        uuid.add(bytes);
    }
    document.qpid = uuid.text();
    return true;
}

namespace {

// Opening and finishing are the same for both formats; only the function passed as write differs.
template <typename Writer>
bool write_file(const std::string& path, const spc_document& document, platform::output_set& outputs, Writer write)
{
    platform::text_writer file;
    if (!file.open(path, platform::write_mode::replace_on_commit))
        return false;
    write(document, file);
    return file.finish(outputs);
}

}  // namespace

bool write_aqdef_file(const std::string& path, const spc_document& document, platform::output_set& outputs)
{
    return write_file(path, document, outputs, write_aqdef);
}

bool write_qif_file(const std::string& path, const spc_document& document, platform::output_set& outputs)
{
    return write_file(path, document, outputs, write_qif);
}

}  // namespace tabulix::tallybook
