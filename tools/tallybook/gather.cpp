#include "tallybook/gather.h"

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "export/spc_document.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "protocol/classify.h"
#include "protocol/number_text.h"
#include "protocol/text.h"
#include "protocol/walk.h"

namespace tabulix::tallybook {

namespace {

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

constexpr std::size_t chunk = 65536;

// FNV-1a over the file's bytes, and its size. False when it cannot be read.
bool fingerprint(const std::string& path, std::uint64_t& hash, std::uint64_t& size)
{
    file_handle f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return false;
    auto buffer = std::make_unique<unsigned char[]>(chunk);
    hash = 1469598103934665603ull;
    size = 0;
    for (;;) {
        const std::size_t got = std::fread(buffer.get(), 1, chunk, f.get());
        for (std::size_t i = 0; i < got; ++i)
            hash = (hash ^ buffer[i]) * 1099511628211ull;
        size += got;
        if (got < chunk) {
            if (!std::ferror(f.get()))
                return true;
            platform::note_file_error(errno);
            return false;
        }
    }
}

// Whether two files hold the same bytes; `unreadable` tells that reading one
// of them failed (the answer is then false).
bool same_bytes(const std::string& a, const std::string& b, bool& unreadable)
{
    unreadable = false;
    file_handle fa(std::fopen(a.c_str(), "rb")), fb(std::fopen(b.c_str(), "rb"));
    if (!fa || !fb) {
        unreadable = true;
        return false;
    }
    auto ba = std::make_unique<char[]>(chunk), bb = std::make_unique<char[]>(chunk);
    for (;;) {
        const std::size_t na = std::fread(ba.get(), 1, chunk, fa.get());
        const std::size_t nb = std::fread(bb.get(), 1, chunk, fb.get());
        if (std::ferror(fa.get()) || std::ferror(fb.get())) {
            platform::note_file_error(errno);
            unreadable = true;
            return false;
        }
        if (na != nb || !std::equal(ba.get(), ba.get() + na, bb.get()))
            return false;
        if (na < chunk)
            return true;
    }
}

// What the SPC exports read besides the rows: the header, and the printed
// form of the measurement line being handled.
struct spc_reading {
    explicit spc_reading(const header_labels& labels) : header(labels) {}
    header_reader header;
    bool angle = false;
    int decimals = 0;
};

// Equal as the protocols print them (to seven decimals).
bool same_decimal(double a, double b) { return round_decimals(a - b, 7) == 0.0; }

}  // namespace

std::size_t characteristic::protocol_of(std::size_t value_index) const
{
    auto a = std::upper_bound(anchors.begin(), anchors.end(), value_index,
                              [](std::size_t k, const anchor& x) { return k < x.first; });
    --a;  // the first anchor stands at value 0
    return a->protocol + (value_index - a->first);
}

void characteristic::add(double value, bool out, std::uint32_t protocol)
{
    const auto k = static_cast<std::uint32_t>(values.size());
    if (anchors.empty() || protocol_of(k - 1) + 1 != protocol)
        anchors.push_back({k, protocol});
    values.push_back(value);
    outside.push_back(out);
    if (out)
        ++out_of_tol;
}

bool is_own_output(const std::string& name)
{
    const std::string lower = ascii_lowered(name);
    for (const char* output : file_names::other_outputs_and_settings)
        if (lower == output)
            return true;
    // The statistics outputs and settings, and every file still being written.
    return lower.starts_with(file_names::tallybook_stem) || lower.ends_with(file_names::temporary_ending);
}

bool list_protocol_files(const std::string& folder, const std::string& pattern, std::vector<std::string>& names)
{
    const auto files = platform::files_of_folder(folder);
    if (!files)
        return false;
    for (const std::string& name : *files)
        if (matches_pattern(pattern, name) && !is_own_output(name))
            names.push_back(name);
    return true;
}

namespace {

// The files read so far by fingerprint: a file with the bytes of an earlier
// one is a copy of it.
class seen_files {
public:
    // The earlier file with the bytes of `name` (fingerprint `file_key`);
    // empty when there is none. `unreadable` tells that a comparison could
    // not read a file.
    std::string copy_of(const std::string& folder, const std::string& name, std::uint64_t file_key,
                        bool& unreadable) const
    {
        unreadable = false;
        for (auto [it, end] = names_.equal_range(file_key); it != end; ++it) {
            if (same_bytes(folder + it->second, folder + name, unreadable))
                return it->second;
            if (unreadable)
                return {};
        }
        return {};
    }
    // A protocol read whole: a later file with its bytes is a copy of it.
    void remember(const std::string& name, std::uint64_t file_key) { names_.emplace(file_key, name); }

private:
    std::unordered_multimap<std::uint64_t, std::string> names_;  // hash ^ size -> file name
};

// The walk that gathers the measurement rows of one protocol into `rows`
// (reused from protocol to protocol; `count` of them in use).
walk_settings gathering_walk(const tally_settings& settings, std::vector<spc_row>& rows, std::size_t& count,
                             spc_reading* spc)
{
    walk_settings walk;
    walk.header_lines = settings.header_lines;
    // Unnumbered lines (a roundness under its circle) are characteristics too,
    // told apart by their labels.
    walk.write_unnumbered_rows = 1;
    walk.read_labels = true;
    walk.separator = decimal_comma;
    // As tabcsv writes it: the element text loses its last character.
    walk.element_text = [](std::string& element) {
        if (element.size() > 1)
            element.pop_back();
    };
    if (spc)
        walk.line_read = [spc](int kind, std::string_view line) {
            spc->header.line(kind, line);
            if (kind == line_measurement)
                nominal_form(line, spc->angle, spc->decimals);
        };
    walk.row = [&rows, &count, spc](const protocol_row& row, const row_texts&) {
        if (count == rows.size())
            rows.emplace_back();
        fill_spc_row(rows[count++], row, spc != nullptr && spc->angle, spc != nullptr ? spc->decimals : 0);
    };
    return walk;
}

// The characteristics of a tally, found by number, measurement and label.
class characteristic_table {
public:
    explicit characteristic_table(tally& result) : result_(result) {}

    // Adds the value of a row of protocol `protocol_index`, with its limits
    // (the alternate ones where asked for and given).
    void add(const spc_row& p, const tally_settings& settings, bool alternate, std::uint32_t protocol_index)
    {
        double up_tol = p.up_tol, low_tol = p.low_tol;
        bool changed = false;
        if (alternate) {
            if (const tolerance_pair* alt = alternate_tolerances(settings, p.key)) {
                changed = !same_decimal(alt->upper, up_tol) || !same_decimal(alt->lower, low_tol);
                up_tol = alt->upper;
                low_tol = alt->lower;
            }
        }
        characteristic& c = find_or_add(p, up_tol, low_tol);
        if (!same_decimal(c.nominal, p.nominal) || !same_decimal(c.up_tol, up_tol) || !same_decimal(c.low_tol, low_tol))
            c.limits_differ = true;
        c.alternate = c.alternate || changed;
        c.add(p.value, limits_of(p.nominal, up_tol, low_tol).out(p.value), protocol_index);
    }

private:
    characteristic& find_or_add(const spc_row& p, double up_tol, double low_tol)
    {
        const auto [slot, added] = position_.try_emplace(p.key, result_.characteristics.size());
        if (added) {
            characteristic c;
            c.id = p.key;
            c.name = characteristic_name(p.element_text, p.key.label);
            c.nominal = p.nominal;
            c.up_tol = up_tol;
            c.low_tol = low_tol;
            c.angle = p.angle;
            c.decimals = p.decimals;
            result_.characteristics.push_back(std::move(c));
        }
        return result_.characteristics[slot->second];
    }

    tally& result_;
    std::map<characteristic_key, std::size_t> position_;  // characteristic -> position
};

}  // namespace

tally gather_protocols(const std::string& folder, const std::vector<std::string>& names, const tally_settings& settings,
                       bool alternate, const header_labels* spc_labels)
{
    tally result;
    std::unique_ptr<spc_reading> spc;
    if (spc_labels)
        spc = std::make_unique<spc_reading>(*spc_labels);
    result.alternate = alternate;
    characteristic_table table(result);
    seen_files seen;
    std::vector<spc_row> rows;
    std::size_t row_count = 0;
    const walk_settings walk = gathering_walk(settings, rows, row_count, spc.get());

    for (const std::string& name : names) {
        const std::string path = folder + name;
        std::uint64_t hash = 0, size = 0;
        if (!fingerprint(path, hash, size)) {
            result.skipped.push_back({name, skip_reason::unreadable, {}});
            result.read_failed = true;
            continue;
        }
        bool unreadable = false;
        const std::uint64_t file_key = hash ^ (size * 0x9E3779B97F4A7C15ull);
        const std::string copy_of = seen.copy_of(folder, name, file_key, unreadable);
        if (unreadable) {
            result.skipped.push_back({name, skip_reason::unreadable, {}});
            result.read_failed = true;
            continue;
        }
        if (!copy_of.empty()) {
            result.skipped.push_back({name, skip_reason::copy, copy_of});
            continue;
        }
        platform::text_reader protocol;
        row_count = 0;
        if (spc)
            spc->header.reset();
        if (!protocol.open(path) || (walk_protocol(protocol, walk), protocol.failed())) {
            result.skipped.push_back({name, skip_reason::unreadable, {}});
            result.read_failed = true;
            continue;
        }
        seen.remember(name, file_key);
        if (row_count == 0) {
            result.skipped.push_back({name, skip_reason::no_measurements, {}});
            continue;
        }
        if (std::all_of(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(row_count),
                        [](const spc_row& r) { return r.key.number == 0; })) {
            result.skipped.push_back({name, skip_reason::no_element_before_rows, {}});
            continue;
        }
        const auto protocol_index = static_cast<std::uint32_t>(result.protocols.size());
        result.protocols.push_back(name);
        if (spc) {
            result.headers.push_back(spc->header.values());
            result.date_times.push_back(measurement_date_time(spc->header.values(), path));
        }
        for (std::size_t r = 0; r < row_count; ++r)
            table.add(rows[r], settings, alternate, protocol_index);
    }
    return result;
}

std::string skip_reason_text(const skipped_file& skipped)
{
    switch (skipped.reason) {
    case skip_reason::unreadable: return "cannot be read";
    case skip_reason::copy: return "same content as " + skipped.copy_of;
    case skip_reason::no_measurements: return "no measurement lines";
    case skip_reason::no_element_before_rows: return "no element line before its measurements";
    }
    return {};
}

}  // namespace tabulix::tallybook
