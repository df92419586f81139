/* A preload library that makes one I/O call of a program fail, as a network
 * drive or a USB stick does: the Nth call of one kind fails with EIO.
 *
 *   FAULT_PROGRAM  only a process whose executable has this name counts and
 *                  fails (children such as the workbook host run untouched)
 *   FAULT_KIND     read, write, close, rename or copy
 *   FAULT_AT       the number of the call of that kind that fails (from 1);
 *                  0 or unset: nothing fails
 *   FAULT_COUNTS   a file to which the process appends, when it ends, how
 *                  many calls of each kind it made: "read 12 write 30 ..."
 *
 * The kinds:
 *   read    read, pread64, fread, fgetc, getc
 *   write   write, pwrite64, fwrite, fflush, fputc, fputs, putc
 *   close   close, fclose
 *   rename  rename, renameat, renameat2
 *   copy    copy_file_range, sendfile
 * The stdio calls are counted and failed on their own: the reads and writes
 * stdio makes inside the C library never pass through read and write here.
 * A failed close still releases the descriptor or stream, as a failed close
 * of the system does; a failed stdio call sets the stream's error flag. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/types.h>
#include <unistd.h>

enum kind { k_read, k_write, k_close, k_rename, k_copy, kind_count };
static const char* const kind_names[kind_count] = {"read", "write", "close", "rename", "copy"};

static int active; /* this process counts */
static int failing_kind = -1;
static long failing_at;
static long counts[kind_count];
static const char* counts_file;

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

static void set_stream_error(FILE* stream)
{
    if (stream)
        stream->_flags |= _IO_ERR_SEEN;
}

/* Counts a call of `kind`; true when this call is the one to fail. */
static int fails(enum kind kind)
{
    if (!active)
        return 0;
    ++counts[kind];
    return (int)kind == failing_kind && counts[kind] == failing_at;
}

__attribute__((constructor)) static void start(void)
{
    const char* program = getenv("FAULT_PROGRAM");
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (!program || n <= 0)
        return;
    exe[n] = '\0';
    const char* name = strrchr(exe, '/');
    name = name ? name + 1 : exe;
    if (strcmp(name, program) != 0)
        return;
    const char* kind = getenv("FAULT_KIND");
    const char* at = getenv("FAULT_AT");
    for (int k = 0; kind && k < kind_count; ++k)
        if (strcmp(kind, kind_names[k]) == 0)
            failing_kind = k;
    failing_at = at ? atol(at) : 0;
    counts_file = getenv("FAULT_COUNTS");
    active = 1;
}

__attribute__((destructor)) static void finish(void)
{
    if (!active)
        return;
    active = 0;
    if (!counts_file)
        return;
    char line[256];
    int length = 0;
    for (int k = 0; k < kind_count; ++k)
        length += snprintf(line + length, sizeof line - (size_t)length, "%s %ld%s", kind_names[k], counts[k],
                           k + 1 < kind_count ? " " : "\n");
    const int fd = REAL(open)(counts_file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (REAL(write)(fd, line, (size_t)length) < 0) {}
        REAL(close)(fd);
    }
}

ssize_t read(int fd, void* buffer, size_t count)
{
    if (fails(k_read)) {
        errno = EIO;
        return -1;
    }
    return REAL(read)(fd, buffer, count);
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset)
{
    if (fails(k_read)) {
        errno = EIO;
        return -1;
    }
    return REAL(pread64)(fd, buffer, count, offset);
}

size_t fread(void* buffer, size_t size, size_t count, FILE* stream)
{
    if (fails(k_read)) {
        set_stream_error(stream);
        errno = EIO;
        return 0;
    }
    return REAL(fread)(buffer, size, count, stream);
}

int fgetc(FILE* stream)
{
    if (fails(k_read)) {
        set_stream_error(stream);
        errno = EIO;
        return EOF;
    }
    return REAL(fgetc)(stream);
}

int getc(FILE* stream)
{
    if (fails(k_read)) {
        set_stream_error(stream);
        errno = EIO;
        return EOF;
    }
    return REAL(getc)(stream);
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    if (fails(k_write)) {
        errno = EIO;
        return -1;
    }
    return REAL(write)(fd, buffer, count);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    if (fails(k_write)) {
        errno = EIO;
        return -1;
    }
    return REAL(pwrite64)(fd, buffer, count, offset);
}

size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream)
{
    if (fails(k_write)) {
        set_stream_error(stream);
        errno = EIO;
        return 0;
    }
    return REAL(fwrite)(buffer, size, count, stream);
}

int fflush(FILE* stream)
{
    if (fails(k_write)) {
        set_stream_error(stream);
        errno = EIO;
        return EOF;
    }
    return REAL(fflush)(stream);
}

int fputc(int c, FILE* stream)
{
    if (fails(k_write)) {
        set_stream_error(stream);
        errno = EIO;
        return EOF;
    }
    return REAL(fputc)(c, stream);
}

int putc(int c, FILE* stream)
{
    if (fails(k_write)) {
        set_stream_error(stream);
        errno = EIO;
        return EOF;
    }
    return REAL(putc)(c, stream);
}

int fputs(const char* text, FILE* stream)
{
    if (fails(k_write)) {
        set_stream_error(stream);
        errno = EIO;
        return EOF;
    }
    return REAL(fputs)(text, stream);
}

int close(int fd)
{
    const int failing = fails(k_close);
    const int result = REAL(close)(fd);
    if (failing) {
        errno = EIO;
        return -1;
    }
    return result;
}

int fclose(FILE* stream)
{
    const int failing = fails(k_close);
    const int result = REAL(fclose)(stream);
    if (failing) {
        errno = EIO;
        return EOF;
    }
    return result;
}

int rename(const char* from, const char* to)
{
    if (fails(k_rename)) {
        errno = EIO;
        return -1;
    }
    return REAL(rename)(from, to);
}

int renameat(int from_folder, const char* from, int to_folder, const char* to)
{
    if (fails(k_rename)) {
        errno = EIO;
        return -1;
    }
    return REAL(renameat)(from_folder, from, to_folder, to);
}

int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned int flags)
{
    if (fails(k_rename)) {
        errno = EIO;
        return -1;
    }
    return REAL(renameat2)(from_folder, from, to_folder, to, flags);
}

ssize_t copy_file_range(int in, off64_t* in_offset, int out, off64_t* out_offset, size_t length, unsigned int flags)
{
    if (fails(k_copy)) {
        errno = EIO;
        return -1;
    }
    return REAL(copy_file_range)(in, in_offset, out, out_offset, length, flags);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count)
{
    if (fails(k_copy)) {
        errno = EIO;
        return -1;
    }
    return REAL(sendfile)(out, in, offset, count);
}
