/*
 * Reads labelled values from a protocol's header and forms the measurement's date and time from
 * them. Labels start as built-in defaults and are replaced key by key from the settings file; the
 * header reader then looks for each label in the lines it is given, until the first element or
 * measurement line closes the header. Labels, keys and values share one index, the number of the
 * header field. The date and part number functions work on the values collected.
 */
#include "export/spc_header.h"

#include <cstdio>

#include "platform/file_names.h"
#include "protocol/classify.h"
#include "protocol/settings.h"
#include "protocol/text.h"

namespace tabulix {

namespace {

// The order must match header_field, since a field's number indexes this table as well as the
// labels and values.
constexpr std::array<std::string_view, header_field_count> field_keys = {
    "part_number", "part_name", "drawing", "order", "batch", "serial",
    "inspector",   "machine",   "program", "date",  "time",
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A letter or digit of a word (bytes from 0x80 are the code page's letters).
bool is_word_char(char c)
{
    // Where char is signed, bytes from 0x80 are negative and would fail the last test without the
    // cast.
    const auto b = static_cast<unsigned char>(c);
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 0x80;
}

// The line without its line end and trailing blanks.
std::string_view trimmed_line(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || is_blank(line.back())))
        line.remove_suffix(1);
    return line;
}

// Whole digits at `pos` of `text`, at least `min` and at most `max` of them;
// -1 when there are not enough. `pos` moves past them.
int read_digits(std::string_view text, std::size_t& pos, int min, int max)
{
    int value = 0, count = 0;
    // Digits beyond `max` stay unread: "123" with a `max` of 2 gives 12 and leaves `pos` at the
    // "3". When too few are found, `pos` has still moved past those there were.
    while (pos < text.size() && count < max && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count < min ? -1 : value;
}

std::string two_digits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace

std::string_view header_field_key(header_field field) { return field_keys[static_cast<std::size_t>(field)]; }

header_labels default_header_labels()
{
    header_labels labels;
    // In header_field order. The inspector's label is split in two literals because the "f" after
    // \xFC would otherwise be read as another digit of the hex escape.
    const std::array<const char*, header_field_count> defaults = {
        "Teilenummer",
        "Teil",
        "Zeichnung",
        "Auftrag",
        "Los",
        "Seriennummer",
        "Pr\xFC"
        "fer",
        "Maschine",
        "Programm",
        "Datum",
        "Uhrzeit",
    };
    for (std::size_t i = 0; i < header_field_count; ++i)
        labels.label[i] = defaults[i];
    return labels;
}

// "batch  Los Nr" sets the batch label to "Los Nr". A key with nothing after it sets an empty
// label, which switches the field off. A line that is empty or starts with a blank has an empty
// key and changes nothing.
void apply_header_label_line(header_labels& labels, std::string_view line)
{
    line = trimmed_line(line);
    std::size_t key_end = 0;
    while (key_end < line.size() && !is_blank(line[key_end]))
        ++key_end;
    const std::string_view key = line.substr(0, key_end);
    std::size_t label_start = key_end;
    while (label_start < line.size() && is_blank(line[label_start]))
        ++label_start;
    for (std::size_t i = 0; i < header_field_count; ++i)
        if (key == field_keys[i])
            labels.label[i] = std::string(line.substr(label_start));
}

header_labels read_header_labels(const std::string& folder)
{
    // Starting from the defaults lets the file name only the labels that differ.
    header_labels labels = default_header_labels();
    platform::text_reader reader;
    labels.path = open_settings_file(reader, folder, file_names::spc_settings);
    if (labels.path.empty())
        return labels;
    std::string line;
    while (reader.read_line(line, 1022))
        apply_header_label_line(labels, line);
    // Labels applied before a failed read are kept; the caller learns of the failure from this
    // flag.
    labels.read_failed = reader.failed();
    return labels;
}

std::string label_value(std::string_view line, std::string_view label)
{
    line = trimmed_line(line);
    // find() matches an empty label at once, so any line starting with a colon would otherwise
    // give a value.
    if (label.empty())
        return {};
    // A rejected hit moves the search on by one character. In "Teilenummer: 7  Teil: Deckel" the
    // label "Teil" is found at 0, where no colon follows, and then at 16, which gives "Deckel".
    for (std::size_t at = line.find(label); at != std::string_view::npos; at = line.find(label, at + 1)) {
        // The label stands as a word of its own: no letter or digit before it.
        if (at > 0 && is_word_char(line[at - 1]))
            continue;
        std::size_t pos = at + label.size();
        while (pos < line.size() && is_blank(line[pos]))
            ++pos;
        if (pos >= line.size() || line[pos] != ':')
            continue;
        ++pos;
        while (pos < line.size() && is_blank(line[pos]))
            ++pos;
        // The search starts at the value's first character, so blanks that align it after the
        // colon do not end it.
        const std::size_t end = line.find("  ", pos);
        std::string value(line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        // Tabs end a value as two blanks do; control characters have no place in a field.
        if (const std::size_t tab = value.find('\t'); tab != std::string::npos)
            value.resize(tab);
        std::string clean;
        for (char c : value)
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
                clean += c;
        // Cutting at a tab or dropping control characters can leave a blank at the end.
        while (!clean.empty() && clean.back() == ' ')
            clean.pop_back();
        return clean;
    }
    return {};
}

void header_reader::reset()
{
    values_ = header_values{};
    in_header_ = true;
}

void header_reader::line(int kind, std::string_view text)
{
    if (!in_header_)
        return;
    // The first such line closes the header until reset(), so labels further down are not read as
    // header data.
    if (kind == line_element || kind == line_measurement) {
        in_header_ = false;
        return;
    }
    for (std::size_t i = 0; i < header_field_count; ++i) {
        // The first value found for a field wins; a label that gave an empty value is tried again
        // on later lines.
        if (!values_.value[i].empty() || labels_.label[i].empty())
            continue;
        // A cheap test first: most header lines hold none of the labels.
        if (text.find(labels_.label[i]) == std::string_view::npos)
            continue;
        values_.value[i] = label_value(text, labels_.label[i]);
    }
}

// "5.3.24" gives day 5, month 3 and year 24 + 2000, so the result is "05.03.2024/00:00:00" when
// there is no time.
std::string header_date_time(const header_values& values)
{
    const std::string& date = values[header_field::date];
    std::size_t pos = 0;
    const int day = read_digits(date, pos, 1, 2);
    // The order of the tests matters: `pos` is checked against the size before date[pos++] reads
    // the point and steps over it.
    if (day < 1 || day > 31 || pos >= date.size() || date[pos++] != '.')
        return {};
    const int month = read_digits(date, pos, 1, 2);
    if (month < 1 || month > 12 || pos >= date.size() || date[pos++] != '.')
        return {};
    const std::size_t year_start = pos;
    int year = read_digits(date, pos, 2, 4);
    // Years of three digits or more than four are refused; other text after the year is ignored.
    if (year < 0 || pos - year_start == 3 || (pos < date.size() && date[pos] >= '0' && date[pos] <= '9'))
        return {};
    if (pos - year_start == 2)
        year += 2000;

    // An unreadable time does not spoil the date. Hour and minute are taken only together: "7:30"
    // gives 07:30:00, but "7:5" gives 00:00:00 because minutes need two digits. Unreadable seconds
    // leave 00.
    int hour = 0, minute = 0, second = 0;
    const std::string& time = values[header_field::time];
    std::size_t t = 0;
    const int h = read_digits(time, t, 1, 2);
    if (h >= 0 && h < 24 && t < time.size() && time[t] == ':') {
        ++t;
        const int m = read_digits(time, t, 2, 2);
        if (m >= 0 && m < 60) {
            hour = h;
            minute = m;
            if (t < time.size() && time[t] == ':') {
                ++t;
                const int s = read_digits(time, t, 2, 2);
                if (s >= 0 && s < 60)
                    second = s;
            }
        }
    }
    return two_digits(day) + "." + two_digits(month) + "." + std::to_string(year) + "/" + two_digits(hour) + ":" +
           two_digits(minute) + ":" + two_digits(second);
}

std::string date_time_text(const std::tm& local)
{
    char text[80];
    // tm_mon counts from 0 and tm_year from 1900.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d/%02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// The result refers into `values`, which must outlive it; it is an empty string when all three
// fields are empty.
const std::string& part_number_of(const header_values& values)
{
    for (header_field field : {header_field::part_number, header_field::drawing, header_field::part_name})
        if (!values[field].empty())
            return values[field];
    return values[header_field::part_number];
}

}  // namespace tabulix
