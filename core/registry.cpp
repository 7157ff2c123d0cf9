/*
 * Reads and writes string values under the machine key, and binary values under one fixed key of
 * the current user. A call that gets as far as the registry opens its key, does its work and
 * closes the handle before returning, so nothing is shared between calls. The two fixed-size panel
 * readers rely on ReadExact to refuse a value of the wrong size, and the panel writers all end in
 * RegWritePanelValue. Text to be stored is measured by StoredLength first; text read back is
 * rebuilt from bytes and terminated here, since the stored data need not end in a zero.
 */
#include "core/registry.h"

#include <cstring>
#include <vector>

#include "platform/os/error.h"
#include "platform/os/registry.h"
#include "platform/text/wstr.h"

namespace {

// Only a write creates the key. A read of a key that does not exist fails, and that failure is
// what leads the readers to their defaults.
LONG OpenPanelKey(bool create, HKEY* key) {
  if (create) {
    DWORD disposition = 0;
    return RegCreateKeyExW(HKEY_CURRENT_USER, kPanelKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           key, &disposition);
  }
  return RegOpenKeyExW(HKEY_CURRENT_USER, kPanelKey, 0, KEY_ALL_ACCESS, key);
}

// Reads exactly size bytes of a panel value; ERROR_INVALID_DATA when the
// value has another size.
LONG ReadExact(const WCHAR* name, void* out, DWORD size) {
  HKEY key = nullptr;
  LONG r = OpenPanelKey(false, &key);
  if (r != ERROR_SUCCESS) return r;
  // Larger than the 4 and 8 bytes the callers ask for, so that a value slightly too long still
  // arrives with its real size: 12 bytes read as an int give got = 12 and are refused below. A
  // value above 16 bytes already fails in the query.
  BYTE buffer[16];
  DWORD type = 0;
  DWORD got = sizeof buffer;
  r = RegQueryValueExW(key, name, nullptr, &type, buffer, &got);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) return r;
  if (got != size) return ERROR_INVALID_DATA;
  // Copied only after both tests, so a failed read leaves out untouched.
  std::memcpy(out, buffer, size);
  return ERROR_SUCCESS;
}

// The characters of text to store: -1 gives the text and its terminator;
// an explicit length stops after the terminator and reads nothing beyond
// length characters.
int StoredLength(const WCHAR* text, int length) {
  if (length < 0) return static_cast<int>(wcslen(text)) + 1;
  // With the text "AB", a length of 10 gives 3, the same as -1, while a length of 2 gives 2 and
  // the text is stored without a terminator.
  for (int i = 0; i < length; ++i) {
    if (text[i] == 0) return i + 1;
  }
  return length;
}

}  // namespace

int RegSetProductString(const WCHAR* subKey, const WCHAR* text, int length) {
  if (text == nullptr) return -1;
  length = StoredLength(text, length);
  HKEY product = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &product, &disposition) != ERROR_SUCCESS) {
    return -1;
  }
  HKEY sub = nullptr;
  // Both key levels are created when absent, so a failed write of the value can leave an empty
  // sub-key behind.
  LONG r = RegCreateKeyExW(product, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &sub,
                           &disposition);
  if (r == ERROR_SUCCESS) {
    r = RegSetValueExW(sub, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>(length) * sizeof(WCHAR));
    RegCloseKey(sub);
  }
  RegCloseKey(product);
  return r == ERROR_SUCCESS ? 0 : -1;
}

int RegReadValue(const WCHAR* keyPath, const WCHAR* valueName, WCHAR* buffer, int size) {
  if (buffer == nullptr || size < 1) return 1;
  buffer[0] = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return 1;
  DWORD type = 0;
  DWORD bytes = 0;
  // Asked without a buffer, the query gives only type and size, from which the byte vector is
  // sized for the second query.
  LONG r = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &bytes);
  std::vector<BYTE> data;
  if (r == ERROR_SUCCESS && type == REG_SZ) {
    data.resize(bytes);
    r = RegQueryValueExW(key, valueName, nullptr, &type, data.data(), &bytes);
  }
  RegCloseKey(key);
  // A value of another type arrives here with r still ERROR_SUCCESS, so the type needs its own
  // test.
  if (r != ERROR_SUCCESS || type != REG_SZ) return 1;
  std::size_t units = bytes / sizeof(WCHAR);
  // The text ends at the first zero character or at the end of the data, whichever comes first; an
  // odd last byte is ignored, so 7 bytes count as 3 characters.
  std::size_t length = 0;
  while (length < units && (data[2 * length] | data[2 * length + 1]) != 0) ++length;
  // A text that does not fit is refused, not cut: size 4 takes 3 characters, and a fourth leaves
  // the buffer empty.
  if (length > static_cast<std::size_t>(size - 1)) return 1;
  for (std::size_t i = 0; i < length; ++i) {
    buffer[i] = static_cast<WCHAR>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  buffer[length] = 0;
  return 0;
}

LONG RegReadPanelValue(void* buffer, DWORD size, const WCHAR* name) {
  HKEY key = nullptr;
  LONG r = OpenPanelKey(false, &key);
  if (r != ERROR_SUCCESS) return r;
  DWORD type = 0;
  DWORD got = size;
  // A value shorter than size also succeeds, and its length is not passed on, so a caller who must
  // know sets the buffer beforehand.
  r = RegQueryValueExW(key, name, nullptr, &type, static_cast<BYTE*>(buffer), &got);
  RegCloseKey(key);
  return r;
}

LONG RegWritePanelValue(const void* data, DWORD size, const WCHAR* name) {
  HKEY key = nullptr;
  LONG r = OpenPanelKey(true, &key);
  if (r != ERROR_SUCCESS) return r;
  r = RegSetValueExW(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return r;
}

LONG RegReadPanelInt(const WCHAR* name, std::int32_t* out, std::int32_t defaultValue) {
  std::int32_t value = 0;
  LONG r = ReadExact(name, &value, sizeof value);
  if (out != nullptr) *out = r == ERROR_SUCCESS ? value : defaultValue;
  return r;
}

LONG RegWritePanelInt(const WCHAR* name, std::int32_t value) { return RegWritePanelValue(&value, sizeof value, name); }

LONG RegReadPanel8(const WCHAR* name, std::int32_t out[2], const std::int32_t defaultValue[2]) {
  std::int32_t value[2] = {0, 0};
  LONG r = ReadExact(name, value, sizeof value);
  if (out != nullptr) {
    if (r == ERROR_SUCCESS) {
      out[0] = value[0];
      out[1] = value[1];
    } else {
      out[0] = defaultValue != nullptr ? defaultValue[0] : 0;
      out[1] = defaultValue != nullptr ? defaultValue[1] : 0;
    }
  }
  return r;
}

LONG RegWritePanel8(const WCHAR* name, std::int32_t first, std::int32_t second) {
  std::int32_t value[2] = {first, second};
  return RegWritePanelValue(value, sizeof value, name);
}

LONG RegReadPanelString(const WCHAR* name, WCHAR* out, int size, const WCHAR* defaultValue) {
  if (out == nullptr || size < 1) return ERROR_INVALID_PARAMETER;
  out[0] = 0;
  std::vector<BYTE> data(static_cast<std::size_t>(size) * sizeof(WCHAR));
  HKEY key = nullptr;
  LONG r = OpenPanelKey(false, &key);
  DWORD got = static_cast<DWORD>(data.size());
  if (r == ERROR_SUCCESS) {
    DWORD type = 0;
    r = RegQueryValueExW(key, name, nullptr, &type, data.data(), &got);
    RegCloseKey(key);
  }
  // The default is copied on any failure, but the result is still the error code.
  if (r != ERROR_SUCCESS) {
    lstrcpynW(out, defaultValue != nullptr ? defaultValue : u"", size);
    return r;
  }
  std::size_t units = got / sizeof(WCHAR);
  for (std::size_t i = 0; i < units; ++i) out[i] = static_cast<WCHAR>(data[2 * i] | (data[2 * i + 1] << 8));
  // units is at most size, because the query was given room for just that many. With size 4, a
  // stored "AB" without terminator gets its zero at out[2], and a stored "ABCD" loses its last
  // character to the line below and reads "ABC".
  if (units < static_cast<std::size_t>(size)) out[units] = 0;
  out[size - 1] = 0;
  return r;
}

LONG RegWritePanelString(const WCHAR* name, const WCHAR* text, int length) {
  if (text == nullptr) return ERROR_INVALID_PARAMETER;
  length = StoredLength(text, length);
  return RegWritePanelValue(text, static_cast<DWORD>(length) * sizeof(WCHAR), name);
}
