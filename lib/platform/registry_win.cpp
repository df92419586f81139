// The registry of Windows.
#include <windows.h>

#include <string>

#include "platform/registry.h"

namespace tabulix::platform {

namespace {

// Reads, writes and deletes string values in the Windows registry. Every call opens its key, does
// one job and closes the key again, so the functions share no state and need no order. The plain
// string functions pass their bytes to the ANSI calls and hold the key in a scoped object, while
// the unicode pair converts UTF-8 to UTF-16, uses the wide calls and closes its handle by hand.
// Both readers ask for the size first, fetch the data second and cut it at the first zero.
// Failures come back as a bare false, without the system's error code.
HKEY root_handle(registry_root root)
{
    switch (root) {
    case registry_root::classes_root: return HKEY_CLASSES_ROOT;
    case registry_root::current_user: return HKEY_CURRENT_USER;
    case registry_root::local_machine: return HKEY_LOCAL_MACHINE;
    }
    // Reached only by a value outside the three enumerators.
    return HKEY_LOCAL_MACHINE;
}

// An open key, closed at the end of its scope.
struct open_key {
    HKEY handle = nullptr;
    open_key(registry_root root, const std::string& key, REGSAM access)
    {
        // A failed open leaves the handle null, which callers test and the destructor relies on to
        // skip the close.
        if (RegOpenKeyExA(root_handle(root), key.c_str(), 0, access, &handle) != ERROR_SUCCESS)
            handle = nullptr;
    }
    ~open_key()
    {
        if (handle)
            RegCloseKey(handle);
    }
    // A copy would close the same handle twice.
    open_key(const open_key&) = delete;
    open_key& operator=(const open_key&) = delete;
};

std::wstring wide(const std::string& utf8)
{
    // The conversion call treats a length of zero as an error, so empty text is answered here.
    if (utf8.empty())
        return {};
    // The first call only counts. With an explicit length no closing zero is included, so the two
    // bytes of "é" give n = 1.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string utf8_of(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

bool registry_key_exists(registry_root root, const std::string& key)
{
    // Asks for whatever rights the caller can get; a key that exists but cannot be opened counts
    // as missing.
    open_key k(root, key, MAXIMUM_ALLOWED);
    return k.handle != nullptr;
}

bool registry_read_string(registry_root root, const std::string& key, const std::string& name, std::string& value)
{
    value.clear();
    open_key k(root, key, KEY_QUERY_VALUE);
    if (!k.handle)
        return false;
    DWORD type = 0, size = 0;
    // Without a buffer the call reports just the type and the size in bytes.
    if (RegQueryValueExA(k.handle, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return false;
    // The spare byte keeps the buffer non-empty for a value of size 0. A stored "abc" with its
    // zero has size 4 and is cut back to 3 characters below; data stored without a zero is kept
    // whole.
    std::string data(size + 1, '\0');
    DWORD got = size;
    if (RegQueryValueExA(k.handle, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) !=
        ERROR_SUCCESS)
        return false;
    data.resize(got);
    value = data.substr(0, data.find('\0'));  // the string ends at its zero byte
    return true;
}

bool registry_write_string(registry_root root, const std::string& key, const std::string& name,
                           const std::string& value)
{
    // Opens existing keys only, so a missing key gives false, whereas registry_write_unicode
    // creates it.
    open_key k(root, key, KEY_SET_VALUE);
    if (!k.handle)
        return false;
    return RegSetValueExA(k.handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool registry_delete_value(registry_root root, const std::string& key, const std::string& name)
{
    open_key k(root, key, KEY_SET_VALUE);
    if (!k.handle)
        return false;
    return RegDeleteValueA(k.handle, name.c_str()) == ERROR_SUCCESS;
}

bool registry_read_unicode(registry_root root, const std::string& key, const std::string& name, std::string& utf8,
                           bool& expandable)
{
    utf8.clear();
    expandable = false;
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root_handle(root), wide(key).c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return false;
    const std::wstring value_name = wide(name);
    DWORD type = 0, size = 0;
    // A failed query or a type other than a string makes this false, which skips the second query
    // but still reaches the RegCloseKey below.
    bool read = RegQueryValueExW(handle, value_name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
                (type == REG_SZ || type == REG_EXPAND_SZ);
    // The size is in bytes, the buffer in characters: "ab" with its zero is 6 bytes, giving 6 / 2
    // + 1 = 4 characters.
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    read = read && RegQueryValueExW(handle, value_name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                    &got) == ERROR_SUCCESS;
    RegCloseKey(handle);
    if (!read)
        return false;
    data.resize(got / sizeof(wchar_t));
    utf8 = utf8_of(data.substr(0, data.find(L'\0')));  // the string ends at its zero character
    expandable = type == REG_EXPAND_SZ;
    return true;
}

bool registry_write_unicode(registry_root root, const std::string& key, const std::string& name,
                            const std::string& utf8, bool expandable)
{
    HKEY handle = nullptr;
    // Opens the key or creates it, along with any missing keys above it.
    if (RegCreateKeyExW(root_handle(root), wide(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring data = wide(utf8);
    // The length counts bytes and includes the closing zero: "ab" is written as (2 + 1) * 2 = 6.
    const bool written = RegSetValueExW(handle, wide(name).c_str(), 0, expandable ? REG_EXPAND_SZ : REG_SZ,
                                        reinterpret_cast<const BYTE*>(data.c_str()),
                                        static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return written;
}

}  // namespace tabulix::platform
