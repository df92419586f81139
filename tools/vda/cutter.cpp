// Splitting a VDA-FS file into one complete VDA-FS file per element.
//
// Every element file repeats the header part of the input (the lines before the
// first element), numbered from 1010, then holds the element's header and its
// point lines unchanged and closes with a fixed trailer.
#include <cstdio>

#include "platform/failure.h"
#include "platform/system.h"
#include "platform/textfile.h"
#include "protocol/text.h"
#include "protocol/tokens.h"
#include "vda/programs.h"
#include "vda/records.h"

namespace tabulix::vda {

namespace {

constexpr int first_header_number = 1010;
constexpr int record_step = 10;
constexpr const char* trailer[] = {"$$", "S1 = ENDSET", "$$", "QV3EXP = END"};

struct element_file {
    platform::text_writer writer;
    std::string name;
    bool open = false;
    int pending = 0;  // point lines still to come
    int last = 0;     // number of the last record written

    void write(std::string_view text, int number) { writer.write(format_record(text, number) + "\n"); }
};

// '<folder><separator><stem of the input's file name>_<number as "%4i", blanks as 0>.vda'
std::string element_file_name(const std::string& folder, const std::string& input, int number)
{
    const std::string file_name = path_file_name(input);
    const std::string stem = path_stem(file_name);
    return folder + platform::path_separator + stem + "_" + four_digit_number(number) + ".vda";
}

// Writes the records of the first `count` lines of the input, numbered from
// 1010: the input is read again, so the header part is never held in memory.
bool copy_header_part(const std::string& input, int count, element_file& file)
{
    record_reader reader;
    if (!reader.open(input))
        return false;
    std::string line;
    for (int n = 0; n < count; ++n) {
        if (!reader.read(line))
            return false;
        file.write(record_text(line), first_header_number + record_step * n);
    }
    return true;
}

// Writes the trailer behind the last record and hands the whole file to the
// run's outputs.
bool complete(element_file& file, platform::output_set& outputs)
{
    int number = file.last;
    for (const char* text : trailer) {
        number += record_step;
        file.write(text, number);
    }
    file.open = false;
    return file.writer.finish(outputs);
}

}  // namespace

platform::outcome cut_into_elements(const std::string& input, const std::string& folder)
{
    record_reader reader;
    if (!reader.open(input))
        return platform::file_failure("cannot read", input);

    int header_lines = 0;  // lines before the first element
    bool element_read = false;
    std::string saved;  // text of the last statement line since the last element file was opened
    element_file file;
    // The element files are put in place together, when every one is whole.
    platform::output_set outputs;
    std::string line;
    while (reader.read(line)) {
        std::string_view text = record_text(line);
        if (file.open && file.pending == 0 && !complete(file, outputs))
            return platform::file_failure("cannot write", file.name);
        if (!is_element_header(line)) {
            if (line.find('/') != std::string::npos)
                saved = text;
            if (!element_read)
                ++header_lines;
            if (file.open && file.pending > 0) {
                file.last += record_step;
                file.write(text, file.last);
                --file.pending;
            }
            continue;
        }
        // An element cut short by the next header still gets its trailer.
        if (file.open && !complete(file, outputs))
            return platform::file_failure("cannot write", file.name);
        element_header element = parse_element_header(line);
        element_read = true;
        file.name = element_file_name(folder, input, element.number);
        if (!file.writer.open(file.name))
            return platform::file_failure("cannot create", file.name);
        file.open = true;
        file.pending = element.point_count;
        // The element header takes the number that follows the header part.
        const int s = first_header_number + record_step * header_lines;
        // The two header-part lines nearest to the element give way to the saved
        // statement line and a comment.
        if (!copy_header_part(input, header_lines - 2, file)) {
            file.writer.discard();
            return platform::file_failure("cannot read", input);
        }
        // Without a saved statement line the record is blank up to its sequence field.
        file.write(saved, s - 2 * record_step);
        saved.clear();
        file.write("$$", s - record_step);
        file.write(text, s);
        file.last = s;
    }
    if (reader.failed()) {
        if (file.open)
            file.writer.discard();
        return platform::file_failure("cannot read", input);
    }
    if (file.open && !complete(file, outputs))
        return platform::file_failure("cannot write", file.name);
    if (std::string failed; !outputs.commit(failed))
        return platform::file_failure("cannot put in place", failed);
    return {};
}

}  // namespace tabulix::vda
