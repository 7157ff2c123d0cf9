// The registry, kept in the text file "registry.txt" in the program's folder
// (see platform/os/module.h).
//
// Two roots, HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER. Key names and value
// names ignore case, as on the platform; a key keeps the spelling it was
// created with. Every change is written at once through a temporary file
// that replaces the old one in one rename. A damaged file loads what can be
// read of it (a line that cannot be read is skipped).
//
// The file holds one block per key:
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Dravolt\Kestrom\ExePath]
//   @=sz:"\\home\\u\\fwr\\fellwayrover"
//   "Name"=hex:01,02,ff
//   "Other"=hex(4):2a,00,00,00
// "@" is the default (unnamed) value. sz: is a REG_SZ value whose data is the
// quoted text and one terminator (\\ \" \r \n \t and \uXXXX escapes inside
// the quotes); sz-hex: a REG_SZ value of any other bytes; hex: REG_BINARY;
// hex(n): a value of type n.
#pragma once

#include <cstdint>

#include "platform/text/wintypes.h"

struct SECURITY_ATTRIBUTES;

using REGSAM = DWORD;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u)))

// Value types.
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u

// Access rights.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_READ 0x00020019u
#define KEY_WRITE 0x00020006u
#define KEY_ALL_ACCESS 0x000F003Fu

#define REG_OPTION_NON_VOLATILE 0x00000000u

// Dispositions of RegCreateKeyExW.
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

// All return ERROR_SUCCESS or an error code (platform/os/error.h): a missing
// key or value gives ERROR_FILE_NOT_FOUND, a key handle that is not open
// ERROR_INVALID_HANDLE, a change through a key opened without KEY_SET_VALUE
// ERROR_ACCESS_DENIED, a registry file that cannot be written ERROR_CANTWRITE.
// Sub-key paths are separated by "\" (leading and doubled ones are ignored).

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     SECURITY_ATTRIBUTES* security, HKEY* result, DWORD* disposition);
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCloseKey(HKEY key);

// name null or empty: the default value. size in bytes.
LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);

// With data null, *size receives the value's size. When *size is smaller than
// the value, ERROR_MORE_DATA and *size the size needed (data unchanged).
LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);

LONG RegDeleteValueW(HKEY key, LPCWSTR name);
