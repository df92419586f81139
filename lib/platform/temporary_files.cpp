// Temporary files under names unique to the run, and the registry of the live
// ones that an interrupted run removes.
#include "platform/temporary_files.h"

#include "platform/file_names.h"
#include "platform/system.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace tabulix::platform {

namespace {

// A fixed table, so that the interrupt handler needs neither memory nor locks.
// A slot is free (0), being filled or emptied (1) or holds a live path (2).
constexpr int slot_count = 64;
constexpr std::size_t slot_chars = 4096;
struct slot {
    std::atomic<int> state{0};
    char path[slot_chars];
};
slot slots[slot_count];
static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<unsigned long> counter{0};

void install_cleanup_once()
{
    static std::once_flag installed;
    std::call_once(installed, detail::install_interrupt_cleanup);
}

}  // namespace

namespace detail {

void remove_registered_files()
{
    // A folder is removed only once it is empty: the second round takes the
    // folders whose files came later in the table.
    for (int round = 0; round < 2; ++round) {
        for (slot& s : slots) {
            if (s.state.load() == 2)
                remove_file_at_interrupt(s.path);
        }
    }
}

}  // namespace detail

void register_temporary_file(const std::string& path)
{
    install_cleanup_once();
    if (path.empty() || path.size() >= slot_chars)
        return;  // not removed on an interrupt
    for (slot& s : slots) {
        int free_slot = 0;
        if (s.state.compare_exchange_strong(free_slot, 1)) {
            std::memcpy(s.path, path.c_str(), path.size() + 1);
            s.state.store(2);
            return;
        }
    }
}

void forget_temporary_file(const std::string& temp_path)
{
    for (slot& s : slots) {
        int live = 2;
        if (s.state.load() == 2 && temp_path == s.path && s.state.compare_exchange_strong(live, 1)) {
            s.state.store(0);
            return;
        }
    }
}

namespace {

// Tries the run's names for a temporary file or folder beside `final_path`
// until `create` makes one: a name taken (left by a killed run whose process
// id came back, or anything planted there) is passed over; anything else is
// a failure. The name made, or empty.
template <typename Create>
std::string create_under_run_name(const std::string& final_path, Create create)
{
    if (final_path.empty())
        return {};
    install_cleanup_once();
    const std::string stem = final_path + "." + std::to_string(detail::process_id()) + "-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string candidate = stem + std::to_string(++counter) + file_names::temporary_ending;
        bool taken = false;
        if (create(candidate, taken))
            return candidate;
        if (!taken)
            return {};
    }
    return {};
}

}  // namespace

std::FILE* create_temporary_file(const std::string& final_path, std::string& temp_path)
{
    std::FILE* file = nullptr;
    temp_path = create_under_run_name(final_path, [&](const std::string& candidate, bool& taken) {
        file = detail::create_registered_file(candidate, taken);
        return file != nullptr;
    });
    return file;
}

std::string create_temporary_folder(const std::string& final_path)
{
    const std::string folder = create_under_run_name(final_path, detail::create_registered_folder);
    return folder.empty() ? folder : folder + path_separator;
}

}  // namespace tabulix::platform
