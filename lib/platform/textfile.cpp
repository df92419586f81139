#include "platform/textfile.h"

#include "platform/charset.h"
#include "platform/system.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

namespace tabulix::platform {

namespace {
constexpr int ctrl_z = 0x1A;
}

text_reader::~text_reader() { close(); }

bool text_reader::open(const std::string& path)
{
    close();
    if (path.empty() || is_folder(path))
        return false;
    return start(std::fopen(path.c_str(), "rb"), true);
}

bool text_reader::open_standard_input()
{
    close();
    return start(binary_standard_input(), false);
}

bool text_reader::start(std::FILE* file, bool owns_file)
{
    file_ = file;
    owns_file_ = owns_file;
    pos_ = len_ = 0;
    at_end_ = false;
    failed_ = false;
    in_line_ = false;
    converted_.clear();
    converted_pos_ = 0;
    return file_ != nullptr;
}

void text_reader::close()
{
    if (file_ && owns_file_)
        std::fclose(file_);
    file_ = nullptr;
}

int text_reader::peek_byte()
{
    if (pos_ == len_) {
        if (at_end_ || !file_)
            return -1;
        len_ = std::fread(buffer_, 1, sizeof buffer_, file_);
        pos_ = 0;
        if (len_ == 0) {
            if (std::ferror(file_)) {
                note_file_error(errno);
                failed_ = true;
            }
            at_end_ = true;
            return -1;
        }
    }
    return buffer_[pos_];
}

int text_reader::next_byte()
{
    int c = peek_byte();
    if (c >= 0)
        ++pos_;
    return c;
}

namespace {

// What one pass over a line's bytes found: a byte of 0x80 or above, a byte
// below 0x20 (CR, Ctrl-Z or another control character).
struct line_bytes {
    bool high = false;
    bool control = false;
};

// Sixteen bytes at a time (a vector register where the processor has one).
using byte_block = unsigned char __attribute__((vector_size(16)));

// Whether one of the 16 bytes at `bytes` is 0x80 or above.
bool any_top_bit_in(const unsigned char* bytes)
{
    std::uint64_t words[2];
    std::memcpy(words, bytes, sizeof words);
    return ((words[0] | words[1]) & 0x8080808080808080ull) != 0;
}

// A block is passed by reference: a processor without vector registers
// (32-bit x86) would pass it by value another way than one with them.
bool any_top_bit(const byte_block& block) { return any_top_bit_in(reinterpret_cast<const unsigned char*>(&block)); }

line_bytes scan_line_bytes(const unsigned char* bytes, std::size_t count)
{
    if (count < sizeof(byte_block)) {
        line_bytes found;
        for (std::size_t i = 0; i < count; ++i) {
            found.high |= bytes[i] >= 0x80;
            found.control |= bytes[i] < 0x20;
        }
        return found;
    }
    byte_block high{};
    byte_block control{};
    const auto take = [&](const unsigned char* at) {
        byte_block block;
        std::memcpy(&block, at, sizeof block);
        high |= block;
        control |= reinterpret_cast<byte_block>(block < 0x20);
    };
    std::size_t i = 0;
    for (; i + sizeof(byte_block) <= count; i += sizeof(byte_block))
        take(bytes + i);
    if (i < count)
        take(bytes + count - sizeof(byte_block));  // the last 16 bytes, overlapping
    return {any_top_bit(high), any_top_bit(control)};
}

// Whether a line with a byte of 0x80 or above may be UTF-8: its first such
// byte must begin a multi-byte sequence and be followed by a continuation
// byte. A Windows-1252 line (a degree sign, an umlaut) mostly fails here.
bool may_be_utf8(const unsigned char* bytes, std::size_t count)
{
    std::size_t i = 0;
    while (i + sizeof(byte_block) <= count && !any_top_bit_in(bytes + i))
        i += sizeof(byte_block);
    while (i < count && bytes[i] < 0x80)
        ++i;
    if (i + 1 >= count)
        return false;
    return bytes[i] >= 0xC2 && bytes[i] <= 0xF4 && (bytes[i + 1] & 0xC0) == 0x80;
}

}  // namespace

// At the start of a line: brings the whole line into the buffer (unless it is
// longer than the buffer) and, in one pass over its bytes, either hands it out
// whole (a line with an LF, no control character but a CR before the LF, that
// fits into max_chars) or, when it is valid UTF-8 with a multi-byte sequence,
// converts it into converted_ (its line end by the text rules) and serves its
// first piece. False (nothing read) for any other line: the piece loop reads it.
bool text_reader::read_whole_line(std::string& line, std::size_t max_chars)
{
    if (peek_byte() < 0)
        return false;
    const void* lf;
    for (;;) {
        lf = std::memchr(buffer_ + pos_, '\n', len_ - pos_);
        if (lf || at_end_)
            break;
        if (pos_ == 0 && len_ == sizeof buffer_)
            return false;  // longer than the buffer
        // The line runs past the buffer: keep its start, read more behind it.
        std::memmove(buffer_, buffer_ + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
        const std::size_t n = std::fread(buffer_ + len_, 1, sizeof buffer_ - len_, file_);
        if (n == 0) {
            if (std::ferror(file_)) {
                note_file_error(errno);
                failed_ = true;
            }
            at_end_ = true;
        }
        len_ += n;
    }
    const unsigned char* start = buffer_ + pos_;
    std::size_t length = lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - start) : len_ - pos_;
    // The text before the line end (CR LF or LF).
    const std::size_t body = lf && length > 0 && start[length - 1] == '\r' ? length - 1 : length;
    const line_bytes found = scan_line_bytes(start, body);
    if (found.high && utf8_lines_ && may_be_utf8(start, length)) {
        bool ends_input = false;
        std::size_t text_length = length;
        const void* line_end = lf;
        if (const void* z = std::memchr(start, ctrl_z, length)) {
            text_length = static_cast<std::size_t>(static_cast<const unsigned char*>(z) - start);
            line_end = nullptr;
            ends_input = true;
        }
        if (utf8_line_to_windows_1252(std::string_view(reinterpret_cast<const char*>(start), text_length),
                                      converted_)) {
            if (line_end) {
                if (!converted_.empty() && converted_.back() == '\r')
                    converted_.pop_back();
                converted_.push_back('\n');
                pos_ += text_length + 1;
            } else if (ends_input) {
                at_end_ = true;
                pos_ = len_ = 0;
            } else {
                pos_ += text_length;
            }
            converted_pos_ = 0;
            serve_converted(line, max_chars);
            return true;
        }
    }
    if (found.control || !lf || body >= max_chars)
        return false;  // the piece holds the LF too
    line.assign(reinterpret_cast<const char*>(start), body);
    line.push_back('\n');
    pos_ += length + 1;
    in_line_ = false;
    return true;
}

bool text_reader::serve_converted(std::string& line, std::size_t max_chars)
{
    const std::size_t n = std::min(max_chars, converted_.size() - converted_pos_);
    line.assign(converted_, converted_pos_, n);
    converted_pos_ += n;
    if (converted_pos_ == converted_.size()) {
        converted_.clear();
        converted_pos_ = 0;
    }
    in_line_ = false;
    return !line.empty();
}

bool text_reader::read_line(std::string& line, std::size_t max_chars)
{
    line.clear();
    if (!file_ || max_chars == 0)
        return false;
    if (converted_pos_ < converted_.size())
        return serve_converted(line, max_chars);
    if (!in_line_ && read_whole_line(line, max_chars))
        return !line.empty();
    while (line.size() < max_chars) {
        if (peek_byte() < 0)
            break;
        // Take the plain bytes up to the next line end, CR or Ctrl-Z in one piece.
        const unsigned char* start = buffer_ + pos_;
        const std::size_t room = std::min(max_chars - line.size(), len_ - pos_);
        std::size_t n = room;
        for (int special : {int{'\n'}, int{'\r'}, ctrl_z}) {
            if (const void* found = std::memchr(start, special, n))
                n = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - start);
        }
        line.append(reinterpret_cast<const char*>(start), n);
        pos_ += n;
        if (n == room)
            continue;  // piece full, or the buffer needs refilling
        int c = next_byte();
        if (c == ctrl_z) {
            at_end_ = true;
            pos_ = len_ = 0;
            break;
        }
        if (c == '\r' && peek_byte() == '\n') {
            ++pos_;
            c = '\n';
        }
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    in_line_ = !line.empty() && line.back() != '\n';
    return !line.empty();
}

text_writer::~text_writer()
{
    if (file_)
        discard();
}

bool text_writer::open(const std::string& path, write_mode mode)
{
    if (file_)
        discard();
    path_ = path;
    temp_path_.clear();
    failed_ = false;
    keep_permissions_ = mode == write_mode::rewrite;
    if (path.empty() || is_folder(path))
        return false;
    // The temporary file is always a new file of our own under a name no other
    // run uses; a link planted anywhere is never written through.
    file_ = mode == write_mode::direct ? std::fopen(path.c_str(), "wb") : create_temporary_file(path, temp_path_);
    // The writer gathers its text in blocks of its own (pending_): the file
    // needs no buffer of its own, and each block goes to the system at once
    // instead of being copied into one first.
    if (file_)
        std::setvbuf(file_, nullptr, _IONBF, 0);
    return file_ != nullptr;
}

void text_writer::flush_pending()
{
    if (!pending_.empty() && file_ && std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size()) {
        note_file_error(errno);
        failed_ = true;
    }
    pending_.clear();
}

void text_writer::write(std::string_view text)
{
    if (!file_)
        return;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* lf = found ? static_cast<const char*>(found) : end;
        pending_.append(p, static_cast<std::size_t>(lf - p));
        if (lf == end)
            break;
        pending_.append("\r\n", 2);
        p = lf + 1;
    }
    if (pending_.size() >= pending_block)
        flush_pending();
}

void text_writer::put(char c) { write(std::string_view(&c, 1)); }

void text_writer::write_binary(std::string_view bytes)
{
    if (!file_)
        return;
    flush_pending();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        note_file_error(errno);
        failed_ = true;
    }
}

namespace {

std::string file_error_reason;

// Closes the file; false when a write, the flush or the close failed.
bool close_written(std::FILE*& file, bool failed)
{
    bool ok = !failed;
    if (ok && (std::fflush(file) != 0 || std::ferror(file))) {
        note_file_error(errno);
        ok = false;
    }
    if (std::fclose(file) != 0 && ok) {
        note_file_error(errno);
        ok = false;
    }
    file = nullptr;
    return ok;
}

void remove_temporary(const std::string& temporary)
{
    remove_file(temporary);
    forget_temporary_file(temporary);
}

}  // namespace

std::string take_file_error_reason()
{
    std::string reason;
    reason.swap(file_error_reason);
    return reason;
}

void note_file_error(int error_number)
{
    if (error_number != 0)
        file_error_reason = std::strerror(error_number);
}

bool text_writer::commit()
{
    output_set outputs;
    std::string failed_target;
    return finish(outputs) && outputs.commit(failed_target);
}

bool text_writer::finish(output_set& outputs)
{
    if (!file_)
        return false;
    flush_pending();
    const bool ok = close_written(file_, failed_);
    if (temp_path_.empty()) {
        if (!ok)
            remove_file(path_);
        return ok;
    }
    if (ok) {
        if (keep_permissions_ && file_exists(path_))
            copy_permissions(path_, temp_path_);
        outputs.entries_.push_back({temp_path_, path_});
    } else {
        remove_temporary(temp_path_);
    }
    temp_path_.clear();
    return ok;
}

void text_writer::discard()
{
    pending_.clear();
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    remove_file(temp_path_.empty() ? path_ : temp_path_);
    forget_temporary_file(temp_path_);
    temp_path_.clear();
}

bool output_set::add_copy(const std::string& from, const std::string& to)
{
    if (from.empty() || to.empty() || is_folder(from) || is_folder(to))
        return false;
    std::string temporary;
    std::FILE* out = create_temporary_file(to, temporary);
    if (!out)
        return false;
    bool ok = copy_file_data(from, out);
    if (std::fclose(out) != 0 && ok) {
        note_file_error(errno);
        ok = false;
    }
    if (!ok) {
        remove_temporary(temporary);
        return false;
    }
    entries_.push_back({temporary, to});
    return true;
}

std::string output_set::written_path(const std::string& target) const
{
    for (const entry& e : entries_)
        if (e.target == target)
            return e.temporary;
    return target;
}

bool output_set::commit(std::string& failed_target)
{
    failed_target.clear();
    std::size_t done = 0;
    for (; done < entries_.size(); ++done) {
        const entry& e = entries_[done];
        if (!replace_file(e.temporary, e.target)) {
            note_file_error(errno);
            failed_target = e.target;
            break;
        }
        forget_temporary_file(e.temporary);
    }
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(done));
    discard();
    return failed_target.empty();
}

void output_set::discard()
{
    for (const entry& e : entries_)
        remove_temporary(e.temporary);
    entries_.clear();
}

bool read_file_binary(const std::string& path, std::string& bytes)
{
    bytes.clear();
    if (path.empty() || is_folder(path))
        return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, n);
    const bool ok = !std::ferror(f);
    if (!ok)
        note_file_error(errno);
    std::fclose(f);
    return ok;
}

bool copy_file_binary(const std::string& from, const std::string& to)
{
    output_set outputs;
    std::string failed_target;
    return outputs.add_copy(from, to) && outputs.commit(failed_target);
}

bool copy_script(const std::string& from, const std::string& to)
{
    if (interpreter_takes_crlf)
        return copy_file_binary(from, to);
    std::string bytes;
    if (to.empty() || is_folder(to) || !read_file_binary(from, bytes))
        return false;
    std::string script;
    script.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            script += bytes[i];
    }
    std::string temp;
    std::FILE* out = create_temporary_file(to, temp);
    if (!out)
        return false;
    bool ok = std::fwrite(script.data(), 1, script.size(), out) == script.size();
    if (std::fclose(out) != 0)
        ok = false;
    if (!ok)
        note_file_error(errno);
    if (ok)
        ok = replace_file(temp, to);
    if (!ok)
        remove_file(temp);
    forget_temporary_file(temp);
    return ok;
}

bool read_answer_line(std::FILE* in, std::string& answer)
{
    answer.clear();
    char piece[512];
    bool any = false;
    while (std::fgets(piece, sizeof piece, in) != nullptr) {
        any = true;
        answer += piece;
        if (!answer.empty() && answer.back() == '\n')
            break;
    }
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!answer.empty() && is_space(answer.back()))
        answer.pop_back();
    std::size_t first = 0;
    while (first < answer.size() && is_space(answer[first]))
        ++first;
    answer.erase(0, first);
    return any;
}

}  // namespace tabulix::platform
