// Helpers the fuzz targets share: a scratch file and folder of the process
// for code that reads from or writes to files, and checks that stop the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace tabulix::fuzz {

// Stops the run with a message when a property of the code under test fails;
// libFuzzer keeps the input as a crash.
inline void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

// A folder of this process's own, removed with its files when the process ends.
// It ends with the folder separator.
inline const std::string& scratch_folder()
{
    struct folder {
        std::string path;
        folder()
        {
            std::random_device random;
            const auto base = std::filesystem::temp_directory_path();
            for (;;) {
                auto p = base / ("tabulix-fuzz-" + std::to_string(random()));
                std::error_code ec;
                if (std::filesystem::create_directory(p, ec)) {
                    path = p.string() + "/";
                    break;
                }
            }
        }
        ~folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static folder f;
    return f.path;
}

// Removes every file in the scratch folder.
inline void clear_scratch_folder()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

inline void write_bytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fuzz input written to a file of the scratch folder; returns its path.
inline std::string input_file(const std::uint8_t* data, std::size_t size, const char* name = "input.txt")
{
    const std::string path = scratch_folder() + name;
    write_bytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
    return path;
}

// The input cut into lines, each with its line end '\n' kept (the last may
// lack it), each handed over in a buffer of its own exact size so that a read
// past its end shows.
template <typename F>
void for_each_line(std::string_view input, F&& f)
{
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::size_t take = end == std::string_view::npos ? input.size() : end + 1;
        const std::unique_ptr<char[]> line(new char[take]);
        std::memcpy(line.get(), input.data(), take);
        input.remove_prefix(take);
        f(std::string_view(line.get(), take));
    }
}

}  // namespace tabulix::fuzz
