// The registry of Windows.
#include <windows.h>

#include "platform/registry.h"

namespace tabulix::platform {

namespace {

HKEY root_handle(registry_root root)
{
    switch (root) {
    case registry_root::classes_root: return HKEY_CLASSES_ROOT;
    case registry_root::current_user: return HKEY_CURRENT_USER;
    case registry_root::local_machine: return HKEY_LOCAL_MACHINE;
    }
    return HKEY_LOCAL_MACHINE;
}

// An open key, closed at the end of its scope.
struct open_key {
    HKEY handle = nullptr;
    open_key(registry_root root, const std::string& key, REGSAM access)
    {
        if (RegOpenKeyExA(root_handle(root), key.c_str(), 0, access, &handle) != ERROR_SUCCESS)
            handle = nullptr;
    }
    ~open_key()
    {
        if (handle)
            RegCloseKey(handle);
    }
    open_key(const open_key&) = delete;
    open_key& operator=(const open_key&) = delete;
};

}  // namespace

bool registry_key_exists(registry_root root, const std::string& key)
{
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
    if (RegQueryValueExA(k.handle, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return false;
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

}  // namespace tabulix::platform
