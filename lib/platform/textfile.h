// Text and binary files with the Windows text-mode rules on every platform.
//
// Reading: CR LF arrives as LF, a lone CR stays, a Ctrl-Z byte (0x1A) ends the
// input. Lines are read in pieces of at most a given number of characters with
// the line end kept; the rest of a longer physical line arrives as the next piece.
// Writing: every LF is written as CR LF.
//
// UTF-8 lines: a line (up to its LF, a Ctrl-Z or the end of the input) that is
// valid UTF-8 and holds a multi-byte sequence is read as its Windows-1252
// equivalent, judged and converted whole before it is cut into pieces (see
// utf8_line_to_windows_1252). Other lines arrive byte for byte. A line longer
// than the reader's 64 KB buffer is read byte for byte. set_utf8_lines(false)
// turns this off for readers that must keep the bytes as they are.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabulix::platform {

class text_reader {
public:
    text_reader() = default;
    ~text_reader();
    text_reader(const text_reader&) = delete;
    text_reader& operator=(const text_reader&) = delete;

    // Opens a file for reading; false when it does not exist, is a folder or
    // cannot be read.
    bool open(const std::string& path);
    // Reads standard input (switched to binary, so that the rules above apply).
    bool open_standard_input();
    bool is_open() const { return file_ != nullptr; }
    void close();

    // Whether UTF-8 lines are read as Windows-1252 (on unless turned off).
    void set_utf8_lines(bool on) { utf8_lines_ = on; }

    // Reads the next piece of at most max_chars characters (max_chars >= 1): up to
    // and including the next line end, or max_chars characters, or up to the end of
    // the input. Returns false (and leaves `line` empty) when nothing was left.
    bool read_line(std::string& line, std::size_t max_chars);

    // True when a read failed for another reason than the end of the input.
    bool failed() const { return failed_; }

private:
    // Reads from `file` from its start; the reader closes it when it owns it.
    bool start(std::FILE* file, bool owns_file);
    int next_byte();  // -1 at the end of the input
    int peek_byte();
    bool read_whole_line(std::string& line, std::size_t max_chars);
    bool serve_converted(std::string& line, std::size_t max_chars);

    std::FILE* file_ = nullptr;
    bool owns_file_ = false;
    unsigned char buffer_[65536];
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool at_end_ = false;
    bool failed_ = false;
    bool utf8_lines_ = true;
    bool in_line_ = false;           // the last piece ended inside a line
    std::string converted_;          // a converted line not yet handed out...
    std::size_t converted_pos_ = 0;  // ...from here on
};

class output_set;

enum class write_mode {
    direct,             // create or truncate the file itself
    replace_on_commit,  // write a temporary file beside it; commit() puts it in place
    rewrite,            // as replace_on_commit, and the file keeps its permissions
};

class text_writer {
public:
    text_writer() = default;
    ~text_writer();  // an uncommitted temporary file is removed
    text_writer(const text_writer&) = delete;
    text_writer& operator=(const text_writer&) = delete;

    // Creates the file (or, in the replacing modes, a temporary file beside it
    // under a name unique to the run: see create_temporary_file).
    bool open(const std::string& path, write_mode mode = write_mode::replace_on_commit);
    bool is_open() const { return file_ != nullptr; }

    // Writes text; every LF becomes CR LF.
    void write(std::string_view text);
    void put(char c);

    // Writes bytes exactly as they are.
    void write_binary(std::string_view bytes);

    // The block of text not yet passed to the file, for writers of many small
    // rows: what they append here is written as it stands (so their line ends
    // must be CR LF already), in order with write(). After each row, call
    // block_appended(), which passes the block on once it is large.
    std::string& block() { return pending_; }
    void block_appended()
    {
        if (pending_.size() >= pending_block)
            flush_pending();
    }

    // Flushes and closes; in replace_on_commit mode then replaces the target.
    // False when any write, the close or the replacement failed (the target is then
    // left as it was and the temporary file removed).
    bool commit();

    // Flushes and closes the complete temporary file and hands it to `outputs`,
    // which puts it in place together with the run's other outputs. False when
    // a write, the flush or the close failed (the temporary file is then
    // removed). In direct mode the file is only closed.
    bool finish(output_set& outputs);

    // Closes and removes whatever was written (the target of a direct write too).
    void discard();

private:
    // Converted text is passed to the file in blocks of about this size.
    static constexpr std::size_t pending_block = 1 << 16;

    void flush_pending();

    std::FILE* file_ = nullptr;
    std::string pending_;  // text with its line ends converted, not yet passed to file_
    std::string path_;
    std::string temp_path_;
    bool failed_ = false;
    bool keep_permissions_ = false;
};

// The outputs of one run, put in place together. Every output is first
// written completely into a temporary file beside it (text_writer::finish,
// add_copy); commit() then renames them into place, one after the other, in
// the order they were added. A run that stops before commit() leaves every old
// output as it was: the set removes its temporary files.
class output_set {
public:
    output_set() = default;
    ~output_set() { discard(); }
    output_set(const output_set&) = delete;
    output_set& operator=(const output_set&) = delete;

    // A byte-for-byte copy of `from` in a temporary file beside `to`. False
    // (nothing added) when `from` cannot be read or the copy not written.
    bool add_copy(const std::string& from, const std::string& to);
    // The file that holds what goes to `target`: its temporary file, or
    // `target` itself when the set holds none for it.
    std::string written_path(const std::string& target) const;

    // Renames every temporary file into place. False when a rename failed:
    // `failed_target` names that output; the outputs renamed before it stay
    // in place, the others keep their old files, and no temporary file is left.
    bool commit(std::string& failed_target);
    // Removes every temporary file; the old outputs stay as they were.
    void discard();

private:
    friend class text_writer;
    struct entry {
        std::string temporary;
        std::string target;
    };
    std::vector<entry> entries_;
};

// The system's reason for the last failed read, write, flush, close, rename or
// copy of a file ("Input/output error"); empty when none failed since the last
// call. Reading it forgets it.
std::string take_file_error_reason();
// Notes the reason of such a failure from an errno value (0: nothing noted).
void note_file_error(int error_number);

// Copies a file byte for byte, through a temporary file beside the target
// (see create_temporary_file).
// False (target untouched) when the source cannot be read or the copy not written.
bool copy_file_binary(const std::string& from, const std::string& to);

// Copies a script for the command interpreter, as copy_file_binary: byte for
// byte where the interpreter reads CR LF line ends (interpreter_takes_crlf),
// elsewhere with the CR of every CR LF dropped.
bool copy_script(const std::string& from, const std::string& to);

// Reads a whole small file byte for byte; false when it cannot be read.
bool read_file_binary(const std::string& path, std::string& bytes);

// One answer typed at a terminal (or given on a pipe): a line of the stream,
// read no further than its end (so that a program started next reads the
// following lines), without its line end and the blanks around it, its
// bytes as typed (a file name stays a name of the system). False at the end
// of the input.
bool read_answer_line(std::FILE* in, std::string& answer);

}  // namespace tabulix::platform
