/*
 * Converts between zip archives held in a string and lists of named entries, using libzip's
 * in-memory sources so that no temporary file is needed. Reading unpacks every entry in archive
 * order under a common size limit. Writing queues all entries first and lets zip_close build the
 * archive, then copies the result out of the source. Most of the care goes into ownership: an
 * archive takes over its source once opened, and until then the source must be freed by hand.
 */
#include "xlhost/package.h"

#include <zip.h>

#include <cstdint>

namespace tabulix::xlhost {

namespace {

// Counts unpacked bytes, so a small archive that expands enormously is stopped as well.
constexpr std::uint64_t max_package_size = std::uint64_t{1} << 30;

}  // namespace

bool read_package(const std::string& bytes, std::vector<zip_entry>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads straight from bytes, which must stay
    // unchanged until the archive is discarded.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return false;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        // A failed open does not take over the source, so it is still ours to free.
        zip_source_free(source);
        return false;
    }
    bool ok = true;
    std::uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0 || st.name == nullptr) {
            ok = false;
            break;
        }
        zip_entry entry;
        entry.name = st.name;
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file == nullptr) {
            ok = false;
            break;
        }
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            total += static_cast<std::uint64_t>(n);
            // Checked before appending and over all entries together: after an entry of 600 MiB, a
            // second one fails once it passes 424 MiB. The sum counts bytes actually unpacked, not
            // the size the archive states.
            if (total > max_package_size) {
                ok = false;
                break;
            }
            entry.data.append(buffer, static_cast<std::size_t>(n));
        }
        zip_fclose(file);
        // On failure the list may hold complete entries and a partial last one, so callers should
        // use it only after true.
        entries.push_back(std::move(entry));
    }
    zip_discard(archive);  // also frees the source
    return ok;
}

bool write_package(const std::vector<entry_view>& entries, std::string& bytes, std::string& message)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    // ZIP_TRUNCATE starts an empty archive regardless of what the source holds.
    zip_t* archive = source ? zip_open_from_source(source, ZIP_TRUNCATE, &error) : nullptr;
    if (archive == nullptr) {
        message = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (source)
            zip_source_free(source);
        return false;
    }
    zip_error_fini(&error);
    zip_source_keep(source);  // the written archive stays readable after zip_close
    bool ok = true;
    for (const auto& [name_view, content] : entries) {
        // A string_view need not end in a null character, which libzip's names require, hence the
        // copy.
        const std::string name(name_view);
        if (name.ends_with('/')) {
            ok = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
        } else {
            // The content is not copied; libzip reads it during zip_close. The views must stay
            // valid until then.
            zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
            if (data == nullptr) {
                ok = false;
            } else if (zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
                // zip_file_add takes over the data source only when it succeeds.
                zip_source_free(data);
                ok = false;
            }
        }
        if (!ok)
            break;
    }
    // A failed zip_close leaves the archive open, so its message can still be read before it is
    // discarded. The second free gives back the extra reference taken above.
    if (!ok || zip_close(archive) != 0) {
        message = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(source);
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_open(source) != 0) {
        message = "cannot read the written archive";
        zip_source_free(source);
        return false;
    }
    ok = zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    if (ok) {
        bytes.resize(static_cast<std::size_t>(st.size));
        ok = zip_source_read(source, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size);
    }
    zip_source_close(source);
    zip_source_free(source);
    if (!ok)
        message = "cannot read the written archive";
    return ok;
}

}  // namespace tabulix::xlhost
