// Read-only memory mapping of whole files.
//
// The view is a shared mapping, so bytes written to the file through another
// handle show in the view at once. While a view of a file exists, this
// process refuses to truncate that file (see platform/os/files.h); renaming
// or deleting it is harmless, the view keeps the old pages.
#pragma once

#include <cstddef>
#include <string>

#include "platform/os/files.h"
#include "platform/text/wintypes.h"

// Page protection of a mapping; only read-only mappings are supported.
#define PAGE_NOACCESS 0x01u
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define PAGE_WRITECOPY 0x08u

// Access of a view; only FILE_MAP_READ is supported.
#define FILE_MAP_COPY 0x0001u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

// Opens a file for mapping; the arguments are those of CreateFileW (the
// access must not include GENERIC_WRITE).
HANDLE CreateFileForMappingW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                             DWORD flags, HANDLE templateFile);

// A mapping object over the whole file (maximum size 0) or its first
// maximumLow bytes (at most the file's size). An empty file cannot be mapped
// (ERROR_FILE_INVALID). Named mappings are not supported. Null on failure.
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD maximumHigh,
                          DWORD maximumLow, LPCWSTR name);

// Maps bytes of the mapping from the offset (a multiple of the system's
// allocation granularity); bytes 0 maps up to the end. Null on failure.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes);

// base must be a value returned by MapViewOfFile.
BOOL UnmapViewOfFile(LPCVOID base);

// How many bytes of a mapped view lie at p and after it; 0 when p lies in no
// view. Lets a reader of a header without a length (a sound image) bound its
// reads by the mapping behind it.
std::size_t MappedBytesAt(LPCVOID p);

// The native path of the file whose view holds p, "" when p lies in no
// view. Lets the sound log name a sound played from a mapped file.
std::string MappedFileAt(LPCVOID p);

// The granularity of view offsets (the page size).
DWORD GetAllocationGranularity();
