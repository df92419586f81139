/*
 * Turns one split row of a Quartis export into up to six table rows: three components and three
 * info values. For each one, the shared characteristic and element data and then its own values
 * are copied into the record, which is written before the next one is filled. Fields are looked up
 * through the positions in the settings, so the column order of the export is not fixed here. The
 * job number is taken from the same field table once the lines have been converted.
 */
#include "tabread/quartis_rows.h"

#include <cmath>

#include "tabread/printout.h"
#include "protocol/number_text.h"
#include "protocol/text.h"
#include "protocol/walk.h"

namespace tabulix::tabread {

namespace {

constexpr char degree_sign = '\xB0';

// The key names an item, and the settings turn it into a field position. It is used directly as an
// index, so it must be a valid, non-negative key.
const std::string& field(const tabread_run& run, int key)
{
    return quartis_field_text(run.recognition, run.settings.quartis_field[static_cast<std::size_t>(key)]);
}

// What a component row and an info row share: the characteristic and its
// elements.
void fill_common(tabread_run& run)
{
    table_record& record = run.output.record;
    record.number = field(run, id);
    record.mass_named = field(run, descr);
    record.toleranz_art = field(run, type);
    quartis_number(record.wirklaenge1, field(run, eff_length));
    // The export row supplies one effective length, so the second is always "0".
    record.wirklaenge2.assign(1, '0');
    record.element1 = field(run, tol_elem_id);
    quartis_number(record.spannweite1, field(run, tol_elem_range));
    record.points1 = field(run, tol_elem_point_count);
    record.bezug1 = field(run, tol_elem_ref);
    record.element_art1 = field(run, tol_elem_type);
    record.element2 = field(run, ref_elem1_id);
    quartis_number(record.spannweite2, field(run, ref_elem1_range));
    record.points2 = field(run, ref_elem1_point_count);
    record.bezug2 = field(run, ref_elem1_ref);
    record.element_art2 = field(run, ref_elem1_type);
    // The record outlives the row, so items without a field of their own are emptied here rather
    // than left with older text.
    record.element_name1.clear();
    record.element_name2.clear();
    record.toleranz_feld.clear();
}

void fill_component(tabread_run& run, int k)
{
    table_record& record = run.output.record;
    fill_common(run);
    // Only the row of component 1 carries the job ID; the others show "0" in that place.
    if (k == 1)
        record.measurement = field(run, job_id);
    else
        record.measurement.assign(1, '0');
    quartis_number(record.nominal, field(run, component_key(k, comp_nominal)));
    quartis_number(record.value, field(run, component_key(k, comp_actual)));
    quartis_number(record.up_tol, field(run, component_key(k, comp_upper_tol)));
    quartis_number(record.low_tol, field(run, component_key(k, comp_lower_tol)));
    quartis_number(record.diff, field(run, component_key(k, comp_deviation)));
    quartis_number(record.out_tol, field(run, component_key(k, comp_out_tol)));
    // The percentage loses its decimals without rounding: 12.9 becomes 12 and -12.9 becomes -12.
    quartis_number(record.prozent, field(run, component_key(k, comp_dev_perc)), true);
    record.pre_dat = field(run, component_key(k, comp_prefix));
}

void fill_info(tabread_run& run, int k)
{
    table_record& record = run.output.record;
    fill_common(run);
    record.measurement.assign(1, '0');
    quartis_number(record.nominal, field(run, info_key(k, info_nominal)));
    quartis_number(record.value, field(run, info_key(k, info_actual)));
    // An info value has no tolerances, deviation or percentage. These are set to "0" so that the
    // values of a component written just before do not appear in its row.
    record.up_tol.assign(1, '0');
    record.low_tol.assign(1, '0');
    record.diff.assign(1, '0');
    record.out_tol.assign(1, '0');
    record.prozent.assign(1, '0');
    record.pre_dat = field(run, info_key(k, info_prefix));
}

void write_row(tabread_run& run) { write_data_row(run.output, run.settings, true); }

}  // namespace

void quartis_number(std::string& dest, std::string_view field_text, bool whole_part)
{
    std::string copy(field_text);
    for (char& c : copy) {
        if (c == ',')
            c = '.';
    }
    // The degree sign decides how the text is read: 12°30'00 becomes 12.5, while "12,75" is read
    // as 12.75 and written with a comma again. An angle without an apostrophe after the degree
    // sign gives 0.
    double value = copy.find(degree_sign) != std::string::npos ? parse_tabread_angle(copy) : text_to_double(copy);
    if (whole_part)
        value = std::trunc(value);
    format_decimal(dest, value, decimal_comma);
}

void handle_quartis_row(tabread_run& run)
{
    // This advance belongs to component 1 whether or not it has a value; each later row advances
    // for itself. With component 1 missing and 2 and 3 present, the number moves by three for two
    // rows.
    advance_row_number(run.output);
    run.recognition.measurement_run = 1;
    if (!field(run, component_key(1, comp_actual)).empty()) {
        fill_component(run, 1);
        write_row(run);
    }
    if (run.all_rows <= 0)
        return;
    for (int k = 2; k <= 3; ++k) {
        if (!field(run, component_key(k, comp_actual)).empty()) {
            advance_row_number(run.output);
            fill_component(run, k);
            write_row(run);
        }
    }
    // Info values follow the components, so the rows of one data row keep a fixed order. Values
    // that are missing use up no row number.
    for (int k = 1; k <= 3; ++k) {
        if (!field(run, info_key(k, info_actual)).empty()) {
            advance_row_number(run.output);
            fill_info(run, k);
            write_row(run);
        }
    }
}

std::optional<std::string> quartis_job_number(const tabread_run& run)
{
    const std::string& job = field(run, job_id);
    if (!run.recognition.any_split || job.empty())
        return std::nullopt;
    // A value of 0 can also mean text that is not a number, so it is not formatted here. Only the
    // exact text "0" gets its zeros below; other such texts are returned unchanged.
    if (const int value = text_to_int(job); value != 0) {
        std::string text;
        protocol_number_text(text, value);
        return text;
    }
    if (job == "0")
        return std::string("0000");
    return job;
}

}  // namespace tabulix::tabread
