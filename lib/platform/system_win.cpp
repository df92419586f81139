// Windows implementation of the operating-system services.
#include "platform/system.h"
#include "platform/file_names.h"
#include "platform/temporary_files.h"

#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

namespace tabulix::platform {

// Wraps the Windows calls for files, processes, the environment and special folders in functions
// that report failure by a false, empty or -1 result, or fall back to a default such as the
// current folder. Child programs go through run_and_wait, which the command interpreter and batch
// script functions fill a request for. Temporary files and folders are created here and entered in
// a shared registry, which the console handler empties on an interrupt, so that handler must be
// installed before the first one is made. The rewrite lock is an open file handle: holding the
// handle is holding the lock.
static_assert(show_normal == SW_SHOWNORMAL && show_shown == SW_SHOW && show_minimize == SW_MINIMIZE);
// run_and_wait passes creation_flags and show_state on with a plain cast, so the portable
// constants must equal the Windows ones.
static_assert(create_new_process_group == CREATE_NEW_PROCESS_GROUP &&
              create_breakaway_from_job == CREATE_BREAKAWAY_FROM_JOB);

namespace {
// An empty argument becomes "" so that it still counts as one in the child; a b becomes "a b",
// while a.txt stays as it is.
std::string quoted_if_needed(const std::string& arg)
{
    if (!arg.empty() && arg.find_first_of(" \t") == std::string::npos)
        return arg;
    return "\"" + arg + "\"";
}

// The caller closes the handle. Writing empties an existing file, reading needs one to be there.
HANDLE open_for_child(const std::string& path, bool write)
{
    SECURITY_ATTRIBUTES sa{};
    sa.nLength = sizeof sa;
    // Without this the child could not use the handle, even when CreateProcessA is told to
    // inherit.
    sa.bInheritHandle = TRUE;
    return CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

std::string command_line_text()
{
    const char* text = GetCommandLineA();
    return text ? std::string(text) : std::string();
}

std::vector<std::string> utf8_argument_vector()
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return arguments;
    for (int i = 0; i < count; ++i) {
        // With -1 as the length the count includes the string end: a single u umlaut gives n = 3
        // for two bytes of text. If the conversion fails, n is 0 and the one-byte string shrinks
        // to an empty argument, so later arguments keep their positions.
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), n, nullptr, nullptr);
        argument.resize(argument.size() - 1);  // the converted string end
        arguments.push_back(std::move(argument));
    }
    LocalFree(wide);
    return arguments;
}

std::FILE* binary_standard_input()
{
    // In text mode the runtime would turn CR LF into LF and stop at Ctrl-Z by itself; text_reader
    // applies its own rules for both and needs the raw bytes.
    _setmode(_fileno(stdin), _O_BINARY);
    return stdin;
}

std::string program_folder()
{
    char buf[MAX_PATH * 4];
    DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    // A result that fills the buffer means the path was cut off, so it is not used.
    if (n == 0 || n >= sizeof buf)
        return ".\\";
    std::string path(buf, n);
    auto slash = path.find_last_of("\\/");
    // The separator stays on, so callers can append a file name directly: C:\app\x.exe gives
    // C:\app\.
    return slash == std::string::npos ? std::string(".\\") : path.substr(0, slash + 1);
}

bool replace_file(const std::string& from, const std::string& to)
{
    // A reader that holds the target open without sharing its deletion (another
    // run copying it) refuses the rename for a moment: try again for a while.
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0)
            return true;
        const DWORD error = GetLastError();
        // Only the two errors that a busy target gives are retried. Attempts run from 0 to 200, so
        // the call gives up after 201 tries and 200 pauses of 10 ms, at least about two seconds.
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 200)
            return false;
        Sleep(10);
    }
}

bool remove_file(const std::string& path) { return !path.empty() && DeleteFileA(path.c_str()) != 0; }

bool remove_folder(const std::string& path) { return !path.empty() && RemoveDirectoryA(path.c_str()) != 0; }

namespace detail {

unsigned long process_id() { return GetCurrentProcessId(); }

// On success the caller owns the stream and the file is registered. On failure `taken` steers
// create_under_run_name: true makes it try the next number, false makes it stop.
std::FILE* create_registered_file(const std::string& path, bool& taken)
{
    taken = false;
    // Shared for deletion, so that the console handler can remove it while
    // the program still writes it.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return nullptr;
    }
    // From here on the descriptor owns the handle, and later the stream owns the descriptor. Each
    // failure path therefore closes just the outermost owner; closing the handle as well would
    // close it twice.
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | _O_WRONLY);
    if (fd < 0) {
        CloseHandle(h);
        DeleteFileA(path.c_str());
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) {
        _close(fd);
        DeleteFileA(path.c_str());
    } else {
        register_temporary_file(path);
    }
    return f;
}

bool create_registered_folder(const std::string& path, bool& taken)
{
    taken = false;
    if (!CreateDirectoryA(path.c_str(), nullptr)) {
        taken = GetLastError() == ERROR_ALREADY_EXISTS;
        return false;
    }
    // The registry compares names as exact text, so the folder has to be forgotten under this
    // name, with its backslash.
    register_temporary_file(path + '\\');
    return true;
}

// DeleteFileA fails on a folder, which leads to the second call; that one succeeds only on an
// empty folder, which is why remove_registered_files goes round twice.
void remove_file_at_interrupt(const char* path)
{
    if (!DeleteFileA(path))
        RemoveDirectoryA(path);
}

namespace {
// Windows runs this on a thread of its own while the program keeps working, so it may touch only
// what the atomic slot states protect.
BOOL WINAPI remove_files_on_break(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        remove_registered_files();
    }
    return FALSE;  // the default handler then ends the program as interrupted
}
}  // namespace

void install_interrupt_cleanup() { SetConsoleCtrlHandler(remove_files_on_break, TRUE); }

}  // namespace detail

bool rewrite_lock::acquire(const std::string& final_path)
{
    // A lock still held by this object would refuse the new open, and taking the same path again
    // would wait for itself forever.
    release();
    const std::string path = final_path + file_names::lock_ending;
    // Unshared and deleted on close: the next run gets it once this one ends,
    // however it ends. A name that is busy (held, or being deleted) is tried again.
    for (int refused = 0;;) {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = static_cast<long long>(reinterpret_cast<intptr_t>(h));
            path_ = path;
            return true;
        }
        const DWORD error = GetLastError();
        // Access denied is also what a folder without write permission answers:
        // give up on it after a while, never on a lock that is held.
        if (error == ERROR_ACCESS_DENIED) {
            // Only access denied is counted: the 301st refusal gives up, after at least three
            // seconds. A sharing violation means another holder and is waited for without limit.
            if (++refused > 300)
                return false;
        } else if (error != ERROR_SHARING_VIOLATION) {
            return false;
        }
        Sleep(10);
    }
}

// Closing the handle also deletes the lock file, so no separate removal is needed. A negative
// handle_ means nothing is held, which makes a second call harmless.
void rewrite_lock::release()
{
    if (handle_ < 0)
        return;
    CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle_)));
    handle_ = -1;
    path_.clear();
}

// `to` stays open for the caller to close, and its close can still fail. The final flush brings
// out write errors that the stream's buffer would otherwise hold back.
bool copy_file_data(const std::string& from, std::FILE* to)
{
    if (!to)
        return false;
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    std::vector<char> chunk(std::size_t{1} << 20);
    bool ok = true;
    std::size_t n;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
        if (std::fwrite(chunk.data(), 1, n, to) != n) {
            ok = false;
            break;
        }
    }
    // fread returns 0 both at the end and on an error; only this tells a complete copy from a
    // broken one.
    if (std::ferror(in))
        ok = false;
    std::fclose(in);
    return ok && std::fflush(to) == 0;
}

bool copy_permissions(const std::string& from, const std::string& to)
{
    return GetFileAttributesA(from.c_str()) != INVALID_FILE_ATTRIBUTES &&
           GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool file_exists(const std::string& path)
{
    if (path.empty())
        return false;
    DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool is_folder(const std::string& path)
{
    if (path.empty())
        return false;
    DWORD attr = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the folder bit included, so a missing path would
    // pass for a folder without the first test.
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool file_modification_time(const std::string& path, std::tm& local)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    // 100-nanosecond steps since 1601-01-01 (UTC) as seconds since 1970.
    const unsigned long long ticks = (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                     data.ftLastWriteTime.dwLowDateTime;
    // For example, 116444736010000000 ticks leave 10000000 after the subtraction, which is 1
    // second.
    const std::time_t when = static_cast<std::time_t>((ticks - 116444736000000000ULL) / 10000000ULL);
    _tzset();
    const std::tm* converted = std::localtime(&when);
    if (converted == nullptr)
        return false;
    // localtime returns storage that its next call overwrites, hence the copy.
    local = *converted;
    return true;
}

// Waits for the program without a time limit and returns its exit code, or -1 if it could not be
// started. A ready command_line takes precedence over arguments, which are joined only when it is
// empty.
int run_and_wait(const process_request& request)
{
    std::string command_line = request.command_line;
    if (command_line.empty()) {
        for (const auto& a : request.arguments) {
            if (!command_line.empty())
                command_line += ' ';
            command_line += quoted_if_needed(a);
        }
    }
    if (command_line.empty() && request.application_name.empty())
        return -1;

    STARTUPINFOA si{};
    si.cb = sizeof si;
    HANDLE in = INVALID_HANDLE_VALUE, out = INVALID_HANDLE_VALUE, err = INVALID_HANDLE_VALUE;
    bool redirect = !request.stdin_file.empty() || !request.stdout_file.empty() || !request.stderr_file.empty();
    // STARTF_USESTDHANDLES replaces all three streams at once, so those without a file must be
    // given this process's own handles.
    if (redirect) {
        in = request.stdin_file.empty() ? GetStdHandle(STD_INPUT_HANDLE) : open_for_child(request.stdin_file, false);
        out = request.stdout_file.empty() ? GetStdHandle(STD_OUTPUT_HANDLE) : open_for_child(request.stdout_file, true);
        err = request.stderr_file.empty() ? GetStdHandle(STD_ERROR_HANDLE) : open_for_child(request.stderr_file, true);
        si.dwFlags |= STARTF_USESTDHANDLES;
        si.hStdInput = in;
        si.hStdOutput = out;
        si.hStdError = err;
    } else if (request.no_standard_handles) {
        si.dwFlags |= STARTF_USESTDHANDLES;  // and the handles stay empty
    }
    if (request.show_state >= 0) {
        si.dwFlags |= STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(request.show_state);
    }
    // CreateProcessA takes a writable, zero-terminated buffer, not a constant string.
    std::vector<char> cmd(command_line.begin(), command_line.end());
    cmd.push_back('\0');
    PROCESS_INFORMATION pi{};
    BOOL started =
        CreateProcessA(request.application_name.empty() ? nullptr : request.application_name.c_str(),
                       command_line.empty() ? nullptr : cmd.data(), nullptr, nullptr,
                       (redirect || request.inherit_handles) ? TRUE : FALSE, static_cast<DWORD>(request.creation_flags),
                       nullptr, request.working_folder.empty() ? nullptr : request.working_folder.c_str(), &si, &pi);
    // Only handles opened here are closed; the ones from GetStdHandle belong to this process and
    // stay in use. The child has its own inherited copies.
    if (!request.stdin_file.empty() && in != INVALID_HANDLE_VALUE)
        CloseHandle(in);
    if (!request.stdout_file.empty() && out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    if (!request.stderr_file.empty() && err != INVALID_HANDLE_VALUE)
        CloseHandle(err);
    if (!started)
        return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // Exit codes above 0x7FFFFFFF come back negative: 0xC0000005 becomes -1073741819.
    return static_cast<int>(code);
}


std::string find_program(const std::string& name)
{
    if (name.empty())
        return {};
    char found[MAX_PATH];
    // The .exe is added only to a name without an extension. If the buffer is too small, n is the
    // size needed, so the test below rejects it.
    const DWORD n = SearchPathA(nullptr, name.c_str(), ".exe", MAX_PATH, found, nullptr);
    if (n == 0 || n >= MAX_PATH)
        return {};
    return std::string(found, n);
}

bool set_environment(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    // The runtime's copy serves getenv, the system's copy the programs started.
    bool ok = _putenv_s(name.c_str(), value.c_str()) == 0;
    // An empty value removes the variable in _putenv_s, and the null pointer does the same here,
    // so the two copies agree.
    SetEnvironmentVariableA(name.c_str(), value.empty() ? nullptr : value.c_str());
    return ok;
}

int run_command_interpreter(const std::string& command_text, int show_state)
{
    std::string interpreter = environment("COMSPEC");
    process_request request;
    request.application_name = interpreter;
    // The command text goes in unquoted, so the interpreter itself handles its quotes, pipes and
    // redirections. Without COMSPEC the application name is empty and Windows searches for
    // cmd.exe.
    request.command_line =
        (interpreter.empty() ? std::string("cmd.exe") : quoted_if_needed(interpreter)) + " /c " + command_text;
    request.inherit_handles = true;
    request.show_state = show_state;
    return run_and_wait(request);
}

std::string temporary_folder()
{
    char buf[MAX_PATH * 4];
    DWORD n = 0;
    std::string temp = environment("TEMP");
    if (!temp.empty())
        n = ExpandEnvironmentStringsA(temp.c_str(), buf, sizeof buf);  // counts the string end
    else
        n = GetTempPathA(sizeof buf, buf) + 1;
    // Both branches count the string end, so 1 means an empty path or a failed GetTempPathA, and 0
    // a failed expansion. C:\T gives n = 5, a folder of 4 characters, and then its backslash.
    if (n <= 1 || n > sizeof buf)
        return ".\\";
    std::string folder(buf, n - 1);
    if (folder.back() != '\\' && folder.back() != '/')
        folder.push_back('\\');
    return folder;
}

int run_batch_script(const std::string& script_path, const std::string& working_folder, const std::string& output_file)
{
    std::string comspec = environment("COMSPEC");
    if (comspec.empty())
        comspec = "cmd.exe";
    process_request request;
    request.arguments = {comspec, "/c", script_path};
    request.command_line = "\"" + comspec + "\" /c \"" + script_path + "\"";
    request.working_folder = working_folder;
    // An empty output_file means no redirection; the script then writes to this process's output
    // through the inherited handles.
    request.stdout_file = output_file;
    request.inherit_handles = true;
    return run_and_wait(request);
}

// With a program set in the variable, true means it ran to its end with exit code 0. Otherwise the
// shell is asked, true means only that the opening was started, and nothing is waited for.
bool open_with_system(const std::string& path)
{
    const std::string program = environment("TABULIX_OPEN_WITH");
    if (program == "none")
        return false;
    if (!program.empty()) {
        process_request request;
        request.arguments = {program, path};
        return run_and_wait(request) == 0;
    }
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteA reports success by a value above 32; it is not a real handle.
    return result > 32;
}

// Only builds the name, ending in a backslash; the folder may not exist yet. Empty when APPDATA is
// not set.
std::string user_settings_folder()
{
    const std::string base = environment("APPDATA");
    if (base.empty())
        return {};
    return base + (base.back() == '\\' ? "" : "\\") + "tabulix\\";
}

// Converts to the ANSI code page, which the A functions used here normally expect.
std::string narrow_path(const std::filesystem::path& path)
{
    const std::wstring& wide = path.native();
    if (wide.empty())
        return {};
    // The length is passed explicitly, so no string end is counted and nothing needs cutting off,
    // unlike in utf8_argument_vector.
    const int n =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace tabulix::platform
