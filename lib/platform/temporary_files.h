// Inside the platform layer: what the shared temporary-file logic needs from
// each operating system, and what the interrupt handlers call.
#pragma once

#include <cstdio>
#include <string>

namespace tabulix::platform::detail {

unsigned long process_id();

// Creates `path` new for binary writing, failing when anything stands under that
// name (a link is never followed), and registers it (register_temporary_file)
// with no interrupt in between where the system allows. `taken` tells that the
// name exists.
std::FILE* create_registered_file(const std::string& path, bool& taken);
// The same for a new folder, open to its owner alone where the system has owners.
bool create_registered_folder(const std::string& path, bool& taken);

// Installs the handlers that remove the registered files on an interrupt
// (once per process).
void install_interrupt_cleanup();

// Removes every registered file. Safe in a signal handler: no allocation, no
// lock, nothing but the system's remove call.
void remove_registered_files();

// The system's remove call, safe in a signal handler: a file, or else an
// empty folder.
void remove_file_at_interrupt(const char* path);

}  // namespace tabulix::platform::detail
