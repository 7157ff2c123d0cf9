// The bookmark file "mark.cdf": the magic "zk11", the record size 332, then
// point records as they lie in memory. The older form "zk10" (record size
// 64: x, y, sign and name of a point record) is read, never written.
#pragma once

#include "platform/text/wintypes.h"
#include "search/bookmark_store_base.h"

class MappedFileCache;

// Appends the file's records to the list with the list's own Add. Each is
// read over a fresh record: its name and voice-note name end within their
// fields, the inside flag is 0, the role 0 (the file holds bookmarks only)
// and the sound handle that of its voice note opened through the cache
// (none: no voice notes). "zk10" records without a sign are skipped. A
// record the list cannot take is dropped.
// 0, or -1 when the file cannot be opened (message 41250 from the file
// layer), its magic or record size is wrong, its length is not 8 bytes and
// whole records, or a read comes short; records appended before the failure
// stay.
int ReadMarkFile(const WCHAR* path, PointRecordArray* list, MappedFileCache* cache);

// Writes the list in the "zk11" form through the safe-save writer: every
// record but the route marks (roles 1 and 2), with the inside flag and the
// sound handle 0. 0, or -1 when the file could not be written or could not
// replace the old one, which then stays as it was.
int WriteMarkFile(const WCHAR* path, const PointRecordArray& list);
