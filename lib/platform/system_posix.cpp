// POSIX implementation of the operating-system services.
#include "platform/system.h"
#include "platform/file_names.h"
#include "platform/temporary_files.h"
#include "platform/textfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace tabulix::platform {

std::string command_line_text()
{
    std::string text;
    for (const auto& a : argument_vector()) {
        if (!text.empty())
            text += ' ';
        text += a;
    }
    return text;
}

std::FILE* binary_standard_input() { return stdin; }

std::vector<std::string> utf8_argument_vector() { return argument_vector(); }

std::string program_folder()
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "./";
    std::string path(buf, static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

bool replace_file(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool remove_file(const std::string& path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

bool remove_folder(const std::string& path) { return !path.empty() && ::rmdir(path.c_str()) == 0; }

namespace detail {

namespace {

// Holds back the interrupts whose handlers remove the temporary files, for
// as long as it lives.
class interrupts_held {
public:
    interrupts_held()
    {
        sigset_t interrupts;
        sigemptyset(&interrupts);
        for (int signal_number : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&interrupts, signal_number);
        ::pthread_sigmask(SIG_BLOCK, &interrupts, &previous_);
    }
    ~interrupts_held() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    interrupts_held(const interrupts_held&) = delete;
    interrupts_held& operator=(const interrupts_held&) = delete;

private:
    sigset_t previous_;
};

}  // namespace

unsigned long process_id() { return static_cast<unsigned long>(::getpid()); }

std::FILE* create_registered_file(const std::string& path, bool& taken)
{
    taken = false;
    // No interrupt between the file's creation and its registration: it would
    // leave the file behind.
    const interrupts_held held;
    std::FILE* f = nullptr;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        taken = errno == EEXIST;
    } else if ((f = ::fdopen(fd, "wb")) != nullptr) {
        register_temporary_file(path);
    } else {
        ::close(fd);
        ::unlink(path.c_str());
    }
    return f;
}

bool create_registered_folder(const std::string& path, bool& taken)
{
    taken = false;
    // No interrupt between the folder's creation and its registration.
    const interrupts_held held;
    // mkdir never follows a link that stands under the name.
    const bool made = ::mkdir(path.c_str(), 0700) == 0;
    if (made)
        register_temporary_file(path + '/');
    else
        taken = errno == EEXIST;
    return made;
}

void remove_file_at_interrupt(const char* path)
{
    if (::unlink(path) != 0)
        ::rmdir(path);
}

namespace {
extern "C" void remove_files_and_end(int signal_number)
{
    remove_registered_files();
    // Ends as the signal would have ended the program (exit status 128 + number).
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}
}  // namespace

void install_interrupt_cleanup()
{
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old_action {};
        if (::sigaction(signal_number, nullptr, &old_action) != 0)
            continue;
        if (old_action.sa_handler == SIG_IGN)
            continue;  // ignored (nohup): stays so
        struct sigaction action {};
        action.sa_handler = remove_files_and_end;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal_number, &action, nullptr);
    }
}

}  // namespace detail

bool rewrite_lock::acquire(const std::string& final_path)
{
    release();
    const std::string path = final_path + file_names::lock_ending;
    for (;;) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        int rc;
        while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        // The holder before us removes the file before it lets go: a lock on a
        // file no longer under the name is no lock; start again.
        struct stat held {
        }, named{};
        if (rc == 0 && ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            handle_ = fd;
            path_ = path;
            register_temporary_file(path);
            return true;
        }
        ::close(fd);
        if (rc != 0)
            return false;
    }
}

void rewrite_lock::release()
{
    if (handle_ < 0)
        return;
    ::unlink(path_.c_str());
    forget_temporary_file(path_);
    ::close(static_cast<int>(handle_));
    handle_ = -1;
    path_.clear();
}

bool copy_permissions(const std::string& from, const std::string& to)
{
    struct stat st;
    if (from.empty() || ::stat(from.c_str(), &st) != 0)
        return false;
    // The owner can only be kept by a privileged process; elsewhere it stays.
    if (::chown(to.c_str(), st.st_uid, st.st_gid) != 0) {}
    return ::chmod(to.c_str(), st.st_mode & 07777) == 0;
}

bool copy_file_data(const std::string& from, std::FILE* to)
{
    if (!to)
        return false;
    if (std::fflush(to) != 0) {
        note_file_error(errno);
        return false;
    }
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::fileno(to);
    bool ok = true;
    // The kernel copies without a trip through this process where the file
    // systems allow it; otherwise (or after its first refusal) read and write.
    bool kernel_copy = true;
    while (kernel_copy) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR) {
            // Refused before a byte was copied: read and write instead. A failure
            // later on (a full disk) is a failure.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
                note_file_error(errno);
                ok = false;
            }
            kernel_copy = false;
        }
    }
    if (ok && !kernel_copy) {
        if (::lseek(in, 0, SEEK_SET) != 0 || ::lseek(out, 0, SEEK_SET) != 0 || ::ftruncate(out, 0) != 0)
            ok = false;
        std::vector<char> chunk(std::size_t{1} << 20);
        while (ok) {
            const ssize_t n = ::read(in, chunk.data(), chunk.size());
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                note_file_error(errno);
                ok = false;
                break;
            }
            for (ssize_t done = 0; ok && done < n;) {
                const ssize_t w = ::write(out, chunk.data() + done, static_cast<std::size_t>(n - done));
                if (w < 0 && errno != EINTR) {
                    note_file_error(errno);
                    ok = false;
                }
                if (w > 0)
                    done += w;
            }
        }
    }
    ::close(in);
    return ok;
}

bool file_exists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool is_folder(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool file_modification_time(const std::string& path, std::tm& local)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    const std::time_t when = st.st_mtime;
    return ::localtime_r(&when, &local) != nullptr;
}

int run_and_wait(const process_request& request)
{
    if (request.arguments.empty() && request.application_name.empty())
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!request.working_folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, request.working_folder.c_str());
    if (request.no_standard_handles) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    if (!request.stdin_file.empty())
        posix_spawn_file_actions_addopen(&actions, 0, request.stdin_file.c_str(), O_RDONLY, 0);
    if (!request.stdout_file.empty())
        posix_spawn_file_actions_addopen(&actions, 1, request.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!request.stderr_file.empty())
        posix_spawn_file_actions_addopen(&actions, 2, request.stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const auto& a : request.arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    if (argv.empty())
        argv.push_back(const_cast<char*>(request.application_name.c_str()));
    argv.push_back(nullptr);
    const char* file = request.application_name.empty() ? argv[0] : request.application_name.c_str();
    pid_t pid = 0;
    int rc = *file ? posix_spawnp(&pid, file, &actions, nullptr, argv.data(), environ) : ENOENT;
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A program that ended gives its exit code; that includes 127, which a
    // child that started but could not execute the program ends with. A
    // program ended by a signal gives 128 + the signal's number, as a shell
    // says it.
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

std::string find_program(const std::string& name)
{
    const std::string path = environment("PATH");
    if (path.empty() || name.empty())
        return {};
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        // An empty entry is the current folder.
        std::string folder = end > start ? path.substr(start, end - start) : ".";
        if (folder.back() != '/')
            folder += '/';
        const std::string candidate = folder + name;
        if (file_exists(candidate) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == path.size())
            return {};
        start = end + 1;
    }
}

bool set_environment(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    return (value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1)) == 0;
}

int run_command_interpreter(const std::string& command_text, int /*show_state*/)
{
    std::string shell = environment("COMSPEC");
    if (shell.empty())
        shell = "/bin/sh";
    process_request request;
    request.arguments = {shell, "-c", command_text};
    return run_and_wait(request);
}

std::string temporary_folder()
{
    std::string folder = environment("TMPDIR");
    if (folder.empty())
        folder = "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

int run_batch_script(const std::string& script_path, const std::string& working_folder, const std::string& output_file)
{
    process_request request;
    request.arguments = {"/bin/sh", script_path};
    request.working_folder = working_folder;
    request.stdout_file = output_file;
    return run_and_wait(request);
}

bool open_with_system(const std::string& path)
{
    std::string program = environment("TABULIX_OPEN_WITH");
    if (program == "none")
        return false;
    if (program.empty()) {
        if (environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty())
            return false;
        program = find_program("xdg-open");
        if (program.empty())
            return false;
    }
    // Started in the background: the opened program may stay as long as the user likes.
    pid_t child = 0;
    char* const argv[] = {program.data(), const_cast<char*>(path.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const int started = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    // xdg-open itself ends soon, handing the file on; a program named by the
    // variable is waited for so that it leaves no child behind.
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string user_settings_folder()
{
    std::string base = environment("XDG_CONFIG_HOME");
    if (base.empty()) {
        const std::string home = environment("HOME");
        if (home.empty())
            return {};
        base = home + "/.config";
    }
    if (base.back() != '/')
        base += '/';
    return base + "tabulix/";
}

std::string narrow_path(const std::filesystem::path& path) { return path.string(); }

}  // namespace tabulix::platform
