#include "platform/textfile.h"

#include "platform/charset.h"
#include "platform/system.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace tabulix::platform {

namespace {
constexpr int ctrl_z = 0x1A;
}

text_reader::~text_reader() { close(); }

bool text_reader::open(const std::string& path) {
    close();
    if (path.empty() || is_folder(path)) return false;
    file_ = std::fopen(path.c_str(), "rb");
    owns_file_ = true;
    pos_ = len_ = 0;
    at_end_ = false;
    failed_ = false;
    in_line_ = false;
    converted_.clear();
    converted_pos_ = 0;
    return file_ != nullptr;
}

bool text_reader::open_standard_input() {
    close();
    file_ = binary_standard_input();
    owns_file_ = false;
    pos_ = len_ = 0;
    at_end_ = false;
    failed_ = false;
    in_line_ = false;
    converted_.clear();
    converted_pos_ = 0;
    return file_ != nullptr;
}

void text_reader::close() {
    if (file_ && owns_file_) std::fclose(file_);
    file_ = nullptr;
}

int text_reader::peek_byte() {
    if (pos_ == len_) {
        if (at_end_ || !file_) return -1;
        len_ = std::fread(buffer_, 1, sizeof buffer_, file_);
        pos_ = 0;
        if (len_ == 0) {
            if (std::ferror(file_)) failed_ = true;
            at_end_ = true;
            return -1;
        }
    }
    return buffer_[pos_];
}

int text_reader::next_byte() {
    int c = peek_byte();
    if (c >= 0) ++pos_;
    return c;
}

// At the start of a line: when the whole line is valid UTF-8 with a
// multi-byte sequence, converts it into converted_ (its line end by the text
// rules) and moves past it; false (nothing read) for any other line.
bool text_reader::convert_utf8_line() {
    if (peek_byte() < 0) return false;
    const void* lf;
    for (;;) {
        lf = std::memchr(buffer_ + pos_, '\n', len_ - pos_);
        if (lf || at_end_) break;
        if (pos_ == 0 && len_ == sizeof buffer_) return false;  // longer than the buffer
        // The line runs past the buffer: keep its start, read more behind it.
        std::memmove(buffer_, buffer_ + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
        const std::size_t n = std::fread(buffer_ + len_, 1, sizeof buffer_ - len_, file_);
        if (n == 0) {
            if (std::ferror(file_)) failed_ = true;
            at_end_ = true;
        }
        len_ += n;
    }
    const unsigned char* start = buffer_ + pos_;
    std::size_t length = lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - start) : len_ - pos_;
    // The fast path: a line without a byte of 0x80 or above is read as it is.
    if (!has_high_byte(start, length)) return false;
    bool ends_input = false;
    if (const void* z = std::memchr(start, ctrl_z, length)) {
        length = static_cast<std::size_t>(static_cast<const unsigned char*>(z) - start);
        lf = nullptr;
        ends_input = true;
    }
    if (!utf8_line_to_windows_1252(std::string_view(reinterpret_cast<const char*>(start), length), converted_))
        return false;
    if (lf) {
        if (!converted_.empty() && converted_.back() == '\r') converted_.pop_back();
        converted_.push_back('\n');
        pos_ += length + 1;
    } else if (ends_input) {
        at_end_ = true;
        pos_ = len_ = 0;
    } else {
        pos_ += length;
    }
    converted_pos_ = 0;
    return true;
}

bool text_reader::serve_converted(std::string& line, std::size_t max_chars) {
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

bool text_reader::read_line(std::string& line, std::size_t max_chars) {
    line.clear();
    if (!file_ || max_chars == 0) return false;
    if (converted_pos_ < converted_.size()) return serve_converted(line, max_chars);
    if (utf8_lines_ && !in_line_ && convert_utf8_line()) return serve_converted(line, max_chars);
    while (line.size() < max_chars) {
        if (peek_byte() < 0) break;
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
        if (n == room) continue;  // piece full, or the buffer needs refilling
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
        if (c == '\n') break;
    }
    in_line_ = !line.empty() && line.back() != '\n';
    return !line.empty();
}

text_writer::~text_writer() {
    if (file_) discard();
}

bool text_writer::open(const std::string& path, write_mode mode) {
    if (file_) discard();
    path_ = path;
    temp_path_.clear();
    failed_ = false;
    keep_permissions_ = mode == write_mode::rewrite;
    if (path.empty() || is_folder(path)) return false;
    // The temporary file is always a new file of our own under a name no other
    // run uses; a link planted anywhere is never written through.
    file_ = mode == write_mode::direct ? std::fopen(path.c_str(), "wb") : create_temporary_file(path, temp_path_);
    if (file_) {
        // A large buffer of our own: few system calls for large outputs.
        constexpr std::size_t buffer_size = 1 << 16;
        if (!stream_buffer_) stream_buffer_.reset(new char[buffer_size]);
        std::setvbuf(file_, stream_buffer_.get(), _IOFBF, buffer_size);
    }
    return file_ != nullptr;
}

namespace {
// Converted text is passed to the file in blocks of about this size.
constexpr std::size_t pending_block = 1 << 16;
}  // namespace

void text_writer::flush_pending() {
    if (!pending_.empty() && file_ && std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size())
        failed_ = true;
    pending_.clear();
}

void text_writer::write(std::string_view text) {
    if (!file_) return;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* lf = found ? static_cast<const char*>(found) : end;
        pending_.append(p, static_cast<std::size_t>(lf - p));
        if (lf == end) break;
        pending_.append("\r\n", 2);
        p = lf + 1;
    }
    if (pending_.size() >= pending_block) flush_pending();
}

void text_writer::put(char c) { write(std::string_view(&c, 1)); }

void text_writer::write_binary(std::string_view bytes) {
    if (!file_) return;
    flush_pending();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        failed_ = true;
}

namespace {

// Closes the file; false when a write, the flush or the close failed.
bool close_written(std::FILE*& file, bool failed) {
    bool ok = !failed && std::fflush(file) == 0 && !std::ferror(file);
    if (std::fclose(file) != 0) ok = false;
    file = nullptr;
    return ok;
}

}  // namespace

bool text_writer::commit() {
    bool copied = false;
    return commit_with_copy(std::string(), copied);
}

bool text_writer::commit_with_copy(const std::string& copy_path, bool& copied) {
    copied = false;
    if (!file_) return false;
    flush_pending();
    bool ok = close_written(file_, failed_);
    const std::string& written = temp_path_.empty() ? path_ : temp_path_;
    if (ok && !copy_path.empty()) copied = copy_file_binary(written, copy_path);
    if (!temp_path_.empty()) {
        if (ok && keep_permissions_ && file_exists(path_)) copy_permissions(path_, temp_path_);
        if (ok) ok = replace_file(temp_path_, path_);
        if (!ok) remove_file(temp_path_);
        forget_temporary_file(temp_path_);
        temp_path_.clear();
    }
    if (!ok && copied) {
        remove_file(copy_path);
        copied = false;
    }
    return ok;
}

void text_writer::discard() {
    pending_.clear();
    if (file_) std::fclose(file_);
    file_ = nullptr;
    remove_file(temp_path_.empty() ? path_ : temp_path_);
    forget_temporary_file(temp_path_);
    temp_path_.clear();
}

bool read_file_binary(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (path.empty() || is_folder(path)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool copy_file_binary(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty() || is_folder(from) || is_folder(to)) return false;
    std::string temp;
    std::FILE* out = create_temporary_file(to, temp);
    if (!out) return false;
    bool ok = copy_file_data(from, out);
    if (std::fclose(out) != 0) ok = false;
    if (ok) ok = replace_file(temp, to);
    if (!ok) remove_file(temp);
    forget_temporary_file(temp);
    return ok;
}

}  // namespace tabulix::platform
