/*
 * Checks the byte streams layer by layer: the line operations built on virtual byte reads and
 * writes, the file handle that reads ahead, the mapped view, the writer that replaces its target
 * on close, and two readers that hold file bytes in memory. The first tests feed bytes from
 * memory; the later ones use real files in a temporary folder and compare the disk with what the
 * stream reports. The shared list of shown message boxes is a second result, telling failures that
 * speak from silent ones. Entries pile up there, so tests clear it between steps that expect boxes
 * of their own.
 */
#include "core/stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/fileutil.h"
#include "core/tests/file_fixtures.h"
#include "core/tests/test_support.h"
#include "platform/os/files.h"
#include "res/strings_core.h"

namespace {

using file_fixtures::FileTest;
using file_fixtures::TempDir;
using test_support::ShownBoxes;

// A stream over bytes in memory: the generic line operations work through
// ReadByte and Write alone.
class MemoryStream : public StreamBase {
 public:
  explicit MemoryStream(std::string bytes = "") : bytes_(std::move(bytes)) {}
  // Returns 0 for a byte delivered and -1 at the end, where *p is left as it was. Callers must
  // test the result before using the byte.
  int ReadByte(BYTE* p) override {
    if (pos_ >= bytes_.size()) return -1;
    *p = static_cast<BYTE>(bytes_[pos_++]);
    return 0;
  }
  std::int32_t Write(const void* source, std::int32_t n) override {
    if (failWrites_) return -1;
    written_.append(static_cast<const char*>(source), static_cast<std::size_t>(n));
    return n;
  }
  std::string written_;
  bool failWrites_ = false;

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// One ReadLine call: the returned length, or -1 at the end, and the text that landed in the
// buffer.
struct Line {
  std::int32_t result;
  std::string text;
};

std::vector<Line> ReadLines(const std::string& bytes, std::int32_t size) {
  MemoryStream s(bytes);
  std::vector<Line> lines;
  // Filled with '#' and four bytes longer than the size passed on, so a write past the end changes
  // buf[size].
  std::vector<char> buf(static_cast<std::size_t>(size) + 4, '#');
  // The cap keeps the test from hanging should ReadLine never return -1.
  for (int guard = 0; guard < 100; ++guard) {
    std::int32_t r = s.ReadLine(buf.data(), size);
    // After a failed call the buffer may still hold the previous line, so its text is not
    // recorded.
    lines.push_back({r, r < 0 ? std::string() : std::string(buf.data())});
    // Never a byte beyond the buffer.
    EXPECT_EQ(buf[static_cast<std::size_t>(size)], '#');
    if (r < 0) break;
  }
  return lines;
}

// The expected lists end with {-1, ""} because ReadLines records the failing call as well; the
// size check thus also proves that no extra line was returned.
TEST(ReadLine, Table) {
  struct Case {
    const char* name;
    std::string bytes;
    std::int32_t size;
    std::vector<Line> lines;
  };
  const std::string longLine(300, 'x');
  // The result counts the line without CR and LF, even where the buffer is too small. With size
  // 256, 300 x's return 300 but store 255 plus the terminator, and the rest is consumed so that
  // "next" follows. In the same way "abcd" in 4 bytes returns 4 and stores "abc". A CR alone at
  // the end still counts as something read, so it gives an empty line before -1.
  const std::vector<Case> cases = {
      {"CR LF and no final LF", "ab\r\ncd", 10, {{2, "ab"}, {2, "cd"}, {-1, ""}}},
      {"CR anywhere is dropped", "a\rb\r\r\n", 10, {{2, "ab"}, {-1, ""}}},
      {"empty CR LF line", "\r\nx\n", 10, {{0, ""}, {1, "x"}, {-1, ""}}},
      // A lone LF is an empty line too: reading goes on after it.
      {"lone LF line", "a\n\nb\n", 10, {{1, "a"}, {0, ""}, {1, "b"}, {-1, ""}}},
      {"lone CR at the end", "a\n\r", 10, {{1, "a"}, {0, ""}, {-1, ""}}},
      {"cut line returns its full length",
       longLine + "\nnext\n",
       256,
       {{300, std::string(255, 'x')}, {4, "next"}, {-1, ""}}},
      {"line exactly filling the buffer", "abcd\n", 4, {{4, "abc"}, {-1, ""}}},
      {"empty stream", "", 10, {{-1, ""}}},
      {"high bytes kept", "\xC0\xFF\n", 10, {{2, "\xC0\xFF"}, {-1, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Line> got = ReadLines(c.bytes, c.size);
    ASSERT_EQ(got.size(), c.lines.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].result, c.lines[i].result) << i;
      EXPECT_EQ(got[i].text, c.lines[i].text) << i;
    }
  }
}

TEST(ReadLine, TinyBuffersStayInBounds) {
  MemoryStream s("abc\nd\n");
  char one[2] = {'#', '#'};
  // One byte has room for the terminator only: the result is still 3, the text is empty and the
  // whole line is consumed.
  EXPECT_EQ(s.ReadLine(one, 1), 3);
  EXPECT_EQ(one[0], 0);
  EXPECT_EQ(one[1], '#');
  EXPECT_EQ(s.ReadLine(one, 0), 1);  // consumed, nothing stored
  EXPECT_EQ(one[0], 0);
  EXPECT_EQ(s.ReadLine(nullptr, 10), -1);
}

TEST(ReadDataLine, SkipsLinesWithoutData) {
  MemoryStream s("\r\n   \r\n// remark\r\n   // indented\r\n\n\t tab\r\nkey = 1\r\n// end\r\n");
  char buf[64];
  // Five lines are passed over first: empty, blanks, a remark, an indented remark, empty. The line
  // returned is not trimmed: tab, space and "tab" make 5.
  EXPECT_EQ(s.ReadDataLine(buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "\t tab");  // a tab is not a blank
  EXPECT_EQ(s.ReadDataLine(buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "key = 1");
  // The end is 0 here, not -1 as in ReadLine. It cannot be mistaken for a line, since empty lines
  // are skipped.
  EXPECT_EQ(s.ReadDataLine(buf, sizeof buf), 0);
}

TEST(WriteString, EmptyWritesNothingAndFailuresShow) {
  MemoryStream s;
  EXPECT_EQ(s.WriteString(""), 0);
  EXPECT_EQ(s.WriteString("abc"), 3);
  EXPECT_EQ(s.written_, "abc");
  s.failWrites_ = true;
  EXPECT_EQ(s.WriteString("d"), -1);
}

// The base refuses whatever a derived stream does not override, so a stream such as MemoryStream
// need only supply what it supports. ReadDataLine gives 0 because the ReadLine beneath it fails at
// once.
TEST(StreamBase, DefaultsFail) {
  StreamBase s;
  BYTE b;
  char buf[4];
  EXPECT_EQ(s.OpenRead(u"x"), -1);
  EXPECT_EQ(s.Create(u"x"), -1);
  EXPECT_EQ(s.OpenAlways(u"x"), -1);
  EXPECT_EQ(s.OpenWrite(u"x"), -1);
  EXPECT_EQ(s.Close(), -1);
  EXPECT_EQ(s.DataAt(0), nullptr);
  EXPECT_EQ(s.GetLength(), -1);
  EXPECT_EQ(s.Seek(0), -1);
  EXPECT_EQ(s.Rewind(), -1);
  EXPECT_EQ(s.SeekEnd(), -1);
  EXPECT_EQ(s.Write("a", 1), -1);
  EXPECT_EQ(s.Read(buf, 1), -1);
  EXPECT_EQ(s.ReadByte(&b), -1);
  EXPECT_EQ(s.ReadLine(buf, 4), -1);
  EXPECT_EQ(s.ReadDataLine(buf, 4), 0);
}

// ---------------------------------------------------------------------------

using FileHandleTest = FileTest;

TEST_F(FileHandleTest, OpenFailuresShowTheirMessage) {
  struct Case {
    const char* name;
    // A pointer to member lets one table drive the four ways of opening.
    int (FileHandle::*open)(const WCHAR*);
    std::string path;
    const char* message;
  };
  dir_.MakeDir("folder");
  const std::string missing = "missing.txt";
  // The messages are prefixes, as the path follows them. The three opens for writing must have a
  // quote mark right after the words.
  const Case cases[] = {
      {"read missing", &FileHandle::OpenRead, missing, "Невозможно открыть файл "},
      {"write missing", &FileHandle::OpenWrite, missing, "Невозможно открыть файл '"},
      {"create in missing folder", &FileHandle::Create, "none/x.txt", "Невозможно открыть файл '"},
      {"open-always a folder", &FileHandle::OpenAlways, "folder", "Невозможно открыть файл '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownBoxes().clear();
    FileHandle f;
    std::u16string path = P(c.path);
    EXPECT_EQ((f.*c.open)(path.c_str()), -1);
    EXPECT_FALSE(f.IsOpen());
    ASSERT_EQ(ShownBoxes().size(), 1u);
    EXPECT_EQ(ShownBoxes()[0].caption, txt::kError.fallback);
    // A find result of 0 means the shown text begins with the expected message.
    EXPECT_EQ(ShownBoxes()[0].text.find(Utf8ToUtf16(c.message)), 0u) << ShownBoxes()[0].Text();
    EXPECT_NE(ShownBoxes()[0].text.find(path), std::u16string::npos);
    // The path is recorded even though the open failed.
    EXPECT_EQ(std::u16string(f.Path()), path);
  }
  // OpenWrite needs an existing file; its failure must not leave a new one behind.
  EXPECT_FALSE(dir_.Exists(missing));
}

// A closed handle gives 0 for Write, Read and GetSize, but -1 for ReadByte and Seek. Callers that
// check only for a negative result will not notice that nothing was written. Closing it again
// counts as success.
TEST_F(FileHandleTest, ClosedHandleAnswers) {
  FileHandle f;
  char buf[4];
  BYTE b;
  EXPECT_EQ(f.Write("ab", 2), 0);
  EXPECT_EQ(f.Read(buf, 2), 0);
  EXPECT_EQ(f.ReadByte(&b), -1);
  EXPECT_EQ(f.GetSize(), 0);
  EXPECT_EQ(f.Seek(0), -1);
  EXPECT_EQ(f.Close(), 0);
  EXPECT_EQ(f.DataAt(0), nullptr);
}

TEST_F(FileHandleTest, WriteThenReadBack) {
  FileHandle f;
  ASSERT_EQ(f.Create(P("a.txt").c_str()), 0);
  EXPECT_EQ(f.WriteString("line 1\r\n"), 8);
  EXPECT_EQ(f.Write("xyz", 3), 3);
  EXPECT_EQ(f.GetSize(), 11);
  // A negative count is refused before anything is written.
  EXPECT_EQ(f.Write("a", -1), -1);
  // Opening without a Close in between moves the same handle from writing to reading.
  ASSERT_EQ(f.OpenRead(P("a.txt").c_str()), 0);
  char buf[32];
  EXPECT_EQ(f.ReadLine(buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "line 1");
  // Asks for 32 bytes but only "xyz" is left: a short count is no error, and the next read at the
  // end gives 0.
  EXPECT_EQ(f.Read(buf, 32), 3);
  EXPECT_EQ(f.Read(buf, 32), 0);
  // Seek returns the new position, so for Rewind 0 is both the position and success.
  EXPECT_EQ(f.Seek(7), 7);
  EXPECT_EQ(f.Seek(-1), -1);
  EXPECT_EQ(f.SeekEnd(), 11);
  EXPECT_EQ(f.Rewind(), 0);
  BYTE b = 0;
  EXPECT_EQ(f.ReadByte(&b), 0);
  EXPECT_EQ(b, 'l');
  EXPECT_EQ(f.Write("no", 2), -1);  // opened for reading
  f.Close();
  // The refused count, seek and write above failed without a message; in FileHandle it is the
  // failed opens that show one.
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(FileHandleTest, BytesReadAheadComeInOrderWhateverReadsThem) {
  // Lines longer than what is read ahead at once, and a tail without an end
  // of line.
  std::string text;
  // The numbered lines come to 31890 bytes: 7 fixed characters each plus 1 to 4 digits.
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += "tail";
  dir_.Write("long.txt", text);
  FileHandle f;
  ASSERT_EQ(f.OpenRead(P("long.txt").c_str()), 0);
  char buf[64];
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(f.ReadLine(buf, sizeof buf), static_cast<std::int32_t>(std::to_string(i).size()) + 5) << i;
    ASSERT_EQ(std::string(buf), "line " + std::to_string(i));
  }
  EXPECT_EQ(f.Read(buf, sizeof buf), 4);
  EXPECT_EQ(std::string(buf, 4), "tail");
  EXPECT_EQ(f.Read(buf, sizeof buf), 0);
  // A seek or a read after bytes read ahead starts where the bytes handed
  // out end.
  EXPECT_EQ(f.Seek(2), 2);
  BYTE b = 0;
  ASSERT_EQ(f.ReadByte(&b), 0);
  EXPECT_EQ(b, 'n');
  EXPECT_EQ(f.Read(buf, 5), 5);
  EXPECT_EQ(std::string(buf, 5), "e 0\r\n");
  EXPECT_EQ(f.Seek(0), 0);
  ASSERT_EQ(f.ReadByte(&b), 0);
  EXPECT_EQ(b, 'l');
  f.Close();
  // Close has to drop bytes already read ahead, or this call would still deliver one.
  EXPECT_EQ(f.ReadByte(&b), -1);
}

TEST_F(FileHandleTest, WriteOpensClearReadOnly) {
  dir_.Write("ro.txt", "old content");
  ASSERT_TRUE(SetFileAttributesW(P("ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  FileHandle f;
  ASSERT_EQ(f.OpenWrite(P("ro.txt").c_str()), 0);
  // OpenWrite keeps the content and starts at its beginning: "NEW" covers "old" and the rest
  // stays.
  EXPECT_EQ(f.Write("NEW", 3), 3);
  f.Close();
  EXPECT_EQ(dir_.Read("ro.txt"), "NEW content");
  // Set again before the next open, so that this one too meets a read-only file.
  ASSERT_TRUE(SetFileAttributesW(P("ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  // The name differs in case yet reaches the same file, which Create empties.
  ASSERT_EQ(f.Create(P("RO.TXT").c_str()), 0);
  f.Close();
  EXPECT_EQ(dir_.Read("ro.txt"), "");
  ASSERT_TRUE(SetFileAttributesW(P("ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_EQ(f.OpenAlways(P("ro.txt").c_str()), 0);
  EXPECT_EQ(f.Write("k", 1), 1);
  f.Close();
  EXPECT_EQ(dir_.Read("ro.txt"), "k");
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(FileHandleTest, LongPathIsRecordedCut) {
  std::u16string longName(300, u'n');
  FileHandle f;
  EXPECT_EQ(f.OpenRead((P() + u"\\" + longName).c_str()), -1);
  // The path is well over 300 characters, but the record holds 259 and a terminator, the 260 of
  // MAX_PATH. Path() is therefore not always the full path that was asked for.
  EXPECT_EQ(std::u16string(f.Path()).size(), 259u);
}

// ---------------------------------------------------------------------------

using MappedFileStreamTest = FileTest;

TEST_F(MappedFileStreamTest, ReadReturnsTheCountCopied) {
  dir_.Write("t.dat", "0123456789");
  MappedFileStream m;
  ASSERT_EQ(m.Open(P("t.dat").c_str()), 0);
  EXPECT_EQ(m.GetSize(), 10);
  EXPECT_EQ(m.GetLength(), 10);
  char buf[16];
  // The filler shows that a short read leaves the rest of the buffer alone: the fourth byte stays
  // '#'.
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(m.Seek(7), 7);
  // Passing the end copies what is there and says so.
  EXPECT_EQ(m.Read(buf, 8), 3);
  EXPECT_EQ(std::string(buf, 4), "789#");
  EXPECT_EQ(m.Position(), 10);
  // At the end a read gives 0, while a negative count is an error and gives -1.
  EXPECT_EQ(m.Read(buf, 8), 0);
  EXPECT_EQ(m.Read(buf, -1), -1);
  EXPECT_EQ(m.Rewind(), 0);
  EXPECT_EQ(m.Read(buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
}

TEST_F(MappedFileStreamTest, SeekDataAtAndReadByteBounds) {
  dir_.Write("t.dat", "abc");
  MappedFileStream m;
  ASSERT_EQ(m.OpenRead(P("t.dat").c_str()), 0);
  EXPECT_EQ(m.Seek(3), 3);  // the size itself is allowed
  EXPECT_EQ(m.Seek(4), -1);
  // A refused seek leaves the position where it was.
  EXPECT_EQ(m.Position(), 3);
  EXPECT_EQ(m.Seek(-1), -1);
  EXPECT_EQ(m.Position(), 3);
  EXPECT_EQ(m.SeekEnd(), 3);
  EXPECT_EQ(m.Seek(2), 2);
  BYTE b = 0;
  EXPECT_EQ(m.ReadByte(&b), 0);
  EXPECT_EQ(b, 'c');
  EXPECT_EQ(m.ReadByte(&b), -1);
  ASSERT_NE(m.DataAt(0), nullptr);
  EXPECT_EQ(*m.DataAt(2), 'c');
  // DataAt is stricter than Seek: offset 3 is a valid position in 3 bytes, but no byte lies there
  // to point to.
  EXPECT_EQ(m.DataAt(3), nullptr);
  EXPECT_EQ(m.DataAt(-1), nullptr);
  EXPECT_EQ(m.Write("x", 1), -1);
  EXPECT_EQ(m.Reserved(), -1);
  // The view has no terminator, so a string is made from it only with an explicit length.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.View()), 3), "abc");
}

TEST_F(MappedFileStreamTest, OpenBytesReadsTheCallersBytesAsAFile) {
  const BYTE bytes[] = {'a', 'b', 'c', 'd'};
  MappedFileStream m;
  ASSERT_EQ(m.OpenBytes(bytes, 4), 0);
  EXPECT_TRUE(m.IsOpen());
  // The view is the caller's own pointer, not a copy, so the bytes must outlive the open stream.
  EXPECT_EQ(m.View(), bytes);
  EXPECT_EQ(m.GetLength(), 4);
  EXPECT_EQ(m.Seek(1), 1);
  char buf[8];
  EXPECT_EQ(m.Read(buf, 8), 3);
  EXPECT_EQ(std::string(buf, 3), "bcd");
  EXPECT_EQ(m.DataAt(4), nullptr);
  EXPECT_EQ(std::u16string(m.Path()), u"");
  // Nothing to write through, and no message about it.
  EXPECT_EQ(m.WriteAt(0, "x", 1), -1);
  EXPECT_TRUE(ShownBoxes().empty());
  // Close only lets go of the bytes; they stay the caller's to use and to free.
  EXPECT_EQ(m.Close(), 0);
  EXPECT_FALSE(m.IsOpen());
  EXPECT_EQ(bytes[0], 'a');
  // Zero length and a null pointer are both refused, and the stream stays closed.
  EXPECT_EQ(m.OpenBytes(bytes, 0), -1);
  EXPECT_EQ(m.OpenBytes(nullptr, 4), -1);
  EXPECT_FALSE(m.IsOpen());
  // A file opened afterwards is mapped and closed as files are.
  dir_.Write("f", "xyz");
  ASSERT_EQ(m.Open(P("f").c_str()), 0);
  EXPECT_EQ(m.GetLength(), 3);
  EXPECT_EQ(m.Close(), 0);
}

TEST_F(MappedFileStreamTest, OpenAndCloseKeepThePosition) {
  dir_.Write("a", "abcdef");
  dir_.Write("b", "xy");
  MappedFileStream m;
  ASSERT_EQ(m.Open(P("a").c_str()), 0);
  EXPECT_EQ(m.Seek(5), 5);
  EXPECT_EQ(m.Close(), 0);
  // The position belongs to the object, not to the open file: it survives both Close and the next
  // Open. A caller that wants the start of a new file must call Rewind.
  EXPECT_EQ(m.Position(), 5);
  EXPECT_EQ(m.GetSize(), 0);
  EXPECT_EQ(m.DataAt(0), nullptr);
  BYTE b;
  EXPECT_EQ(m.ReadByte(&b), -1);
  // Reopened on a shorter file, nothing is read from past its end.
  ASSERT_EQ(m.Open(P("b").c_str()), 0);
  EXPECT_EQ(m.Position(), 5);
  char buf[4];
  // Position 5 in a 2-byte file: the bytes left would be 2 - 5 = -3, which must come out as an
  // ordinary 0 at the end and never be used as a count.
  EXPECT_EQ(m.Read(buf, 4), 0);
  EXPECT_EQ(m.ReadByte(&b), -1);
  EXPECT_EQ(m.Rewind(), 0);
  EXPECT_EQ(m.ReadByte(&b), 0);
  EXPECT_EQ(b, 'x');
}

// Missing, empty and folder all fail alike, and unlike FileHandle no box appears, so reporting is
// up to the caller.
TEST_F(MappedFileStreamTest, FailsSilently) {
  dir_.Write("empty", "");
  dir_.MakeDir("folder");
  const char* paths[] = {"missing", "empty", "folder"};
  for (const char* p : paths) {
    SCOPED_TRACE(p);
    MappedFileStream m;
    EXPECT_EQ(m.Open(P(p).c_str()), -1);
    EXPECT_FALSE(m.IsOpen());
    EXPECT_EQ(m.GetSize(), 0);
  }
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(MappedFileStreamTest, WriteAtShowsInTheView) {
  dir_.Write("g.grf", "0123456789");
  MappedFileStream m;
  ASSERT_EQ(m.Open(P("g.grf").c_str()), 0);
  // WriteAt changes the file on disk, and the open view shows the new bytes without being mapped
  // again.
  EXPECT_EQ(m.WriteAt(4, "AB", 2), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.DataAt(0)), 10), "0123AB6789");
  EXPECT_EQ(dir_.Read("g.grf"), "0123AB6789");
  EXPECT_TRUE(ShownBoxes().empty());
  // The file cannot be truncated while it is mapped.
  FileHandle f;
  EXPECT_EQ(f.Create(P("g.grf").c_str()), -1);
  // The failed Create reports through the shared list, so it is emptied here.
  ShownBoxes().clear();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.DataAt(0)), 10), "0123AB6789");
}

TEST_F(MappedFileStreamTest, WriteAtFailuresShowTheirMessages) {
  dir_.Write("g.grf", "0123456789");
  MappedFileStream m;
  ASSERT_EQ(m.Open(P("g.grf").c_str()), 0);
  // A negative offset fails at the seek, which has a message of its own.
  EXPECT_EQ(m.WriteAt(-1, "A", 1), -1);
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, txt::kCannotSeek.fallback);
  m.Close();
  ShownBoxes().clear();
  // The path became a folder: the open fails with both messages.
  ASSERT_EQ(::unlink(dir_.Native("g.grf").c_str()), 0);
  dir_.MakeDir("g.grf");
  EXPECT_EQ(m.WriteAt(0, "A", 1), -1);
  ASSERT_EQ(ShownBoxes().size(), 2u);
  EXPECT_EQ(ShownBoxes()[1].text, u"Невозможно открыть файл " + P("g.grf"));
  ::rmdir(dir_.Native("g.grf").c_str());
  ShownBoxes().clear();
  MakeFull("g.grf");
  EXPECT_EQ(m.WriteAt(0, "A", 1), -1);
  // This time the open succeeds and the write itself fails, hence a single box with the write
  // message.
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, txt::kCannotWriteFile.fallback);
}

// ---------------------------------------------------------------------------

using SafeFileWriterTest = FileTest;

TEST_F(SafeFileWriterTest, ReplacesTheTargetOnClose) {
  dir_.Write("set.txt", "old");
  ASSERT_TRUE(SetFileAttributesW(P("set.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  SafeFileWriter w;
  // The read-only target does not stop the open, since the bytes go to a second file named after
  // the target with "_" added.
  ASSERT_EQ(w.OpenCreate(P("set.txt").c_str()), 0);
  EXPECT_EQ(w.WriteString("Lang = 1\r\n"), 10);
  EXPECT_EQ(w.Write("x", 1), 1);
  EXPECT_EQ(w.GetSize(), 11);
  // The temporary file is there while writing; the target is untouched.
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"set.txt", "set.txt_"}));
  EXPECT_EQ(dir_.Read("set.txt"), "old");
  EXPECT_EQ(std::u16string(w.Target()), P("set.txt"));
  // Close is the commit: it puts the temporary file in the target's place. Until then a reader of
  // the target sees the old content.
  EXPECT_EQ(w.Close(), 0);
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"set.txt"}));
  EXPECT_EQ(dir_.Read("set.txt"), "Lang = 1\r\nx");
  // The target is forgotten after the commit, so the second Close finds nothing to do and
  // succeeds.
  EXPECT_EQ(std::u16string(w.Target()), u"");
  EXPECT_EQ(w.Close(), 0);
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(SafeFileWriterTest, KeepsTheSpellingOfTheTargetOnDisk) {
  dir_.Write("set.txt", "old");
  SafeFileWriter w;
  ASSERT_EQ(w.OpenCreate(P("SET.TXT").c_str()), 0);
  w.WriteString("new");
  EXPECT_EQ(w.Close(), 0);
  // The file was asked for as SET.TXT, but the name already on disk is kept and no second file
  // appears beside it.
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"set.txt"}));
  EXPECT_EQ(dir_.Read("set.txt"), "new");
}

// A target and a stale temporary file spelled otherwise than asked: the old
// temporary bytes do not survive, and no second spelling appears.
TEST_F(SafeFileWriterTest, StaleTemporaryOfAMixedCaseTargetIsReplaced) {
  dir_.Write("Set.Txt", "old target");
  // Where the file system tells case apart, this is another name than "set.txt_", so the leftover
  // has to be found without regard to case.
  dir_.Write("SET.TXT_", "stale bytes of a save that broke off");
  SafeFileWriter w;
  ASSERT_EQ(w.OpenCreate(P("set.txt").c_str()), 0);
  // Shorter than the stale text, so old bytes not cut off would show after "new".
  EXPECT_EQ(w.WriteString("new"), 3);
  EXPECT_EQ(w.Close(), 0);
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"Set.Txt"}));
  EXPECT_EQ(dir_.Read("Set.Txt"), "new");
}

// A read-only file left at the temporary name is removed all the same.
TEST_F(SafeFileWriterTest, ReadOnlyStaleTemporaryIsReplaced) {
  dir_.Write("set.txt", "old");
  dir_.Write("set.txt_", "stale");
  ASSERT_TRUE(SetFileAttributesW(P("set.txt_").c_str(), FILE_ATTRIBUTE_READONLY));
  SafeFileWriter w;
  ASSERT_EQ(w.OpenCreate(P("set.txt").c_str()), 0);
  EXPECT_EQ(w.WriteString("new"), 3);
  EXPECT_EQ(w.Close(), 0);
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"set.txt"}));
  EXPECT_EQ(dir_.Read("set.txt"), "new");
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(SafeFileWriterTest, FailedWriteKeepsTheTarget) {
  dir_.Write("mark.cdf", "bookmarks");
  SafeFileWriter w;
  {
    // Writes fail while this object lives; its scope ends before the retry below.
    ostest::FullDisk full;
    ASSERT_EQ(w.OpenCreate(P("mark.cdf").c_str()), 0);
    EXPECT_EQ(w.Write("zk11", 4), -1);
    EXPECT_TRUE(w.Failed());
    EXPECT_EQ(w.WriteString("more"), -1);
    // Close reports the lost save instead of committing a partial file: the temporary is removed
    // and the target keeps its bytes.
    EXPECT_EQ(w.Close(), -1);
  }
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"mark.cdf"}));
  EXPECT_EQ(dir_.Read("mark.cdf"), "bookmarks");
  // The next use starts afresh.
  ASSERT_EQ(w.OpenCreate(P("mark.cdf").c_str()), 0);
  // A failure lasts until the next open, which clears it.
  EXPECT_FALSE(w.Failed());
  EXPECT_EQ(w.Write("zk11", 4), 4);
  EXPECT_EQ(w.Close(), 0);
  EXPECT_EQ(dir_.Read("mark.cdf"), "zk11");
}

// The replace itself fails: the target stays as it was and the temporary
// file does not linger.
TEST_F(SafeFileWriterTest, RefusedReplaceKeepsTheTarget) {
  struct Case {
    const char* what;
    bool folderTarget;  // else the temporary file goes before Close
  };
  const Case cases[] = {{"a non-empty folder is not replaced", true}, {"the temporary file vanished", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own for each case, so that nothing from one round shows up in the listing of
    // the next.
    TempDir dir;
    if (c.folderTarget) {
      dir.MakeDir("set.txt");
      // The file inside makes the folder non-empty, so a rename cannot take its place.
      dir.Write("set.txt/inside", "kept");
    } else {
      dir.Write("set.txt", "old");
    }
    SafeFileWriter w;
    ASSERT_EQ(w.OpenCreate(dir.Sys("set.txt").c_str()), 0);
    EXPECT_EQ(w.WriteString("new"), 3);
    if (!c.folderTarget) {
      // Removing the name while the writer has the file open leaves the writes working; the loss
      // shows only when Close tries the replace.
      ASSERT_EQ(::unlink(dir.Native("set.txt_").c_str()), 0);
    }
    EXPECT_EQ(w.Close(), -1);
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"set.txt"}));
    if (c.folderTarget) {
      EXPECT_EQ(dir.List("set.txt"), (std::vector<std::string>{"inside"}));
      EXPECT_EQ(dir.Read("set.txt/inside"), "kept");
    } else {
      EXPECT_EQ(dir.Read("set.txt"), "old");
    }
    EXPECT_FALSE(w.IsOpen());
    // A failed commit is not tried again: the writer is closed and has nothing pending.
    EXPECT_EQ(w.Close(), 0);
  }
}

TEST_F(SafeFileWriterTest, DiscardKeepsTheTarget) {
  dir_.Write("gmar.cdf", "routes");
  SafeFileWriter w;
  ASSERT_EQ(w.OpenCreate(P("gmar.cdf").c_str()), 0);
  w.WriteString("half");
  // Discard removes the temporary file and ends the session, so the Close after it commits
  // nothing.
  EXPECT_EQ(w.Discard(), 0);
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"gmar.cdf"}));
  EXPECT_EQ(dir_.Read("gmar.cdf"), "routes");
  EXPECT_EQ(w.Close(), 0);
  EXPECT_EQ(dir_.Read("gmar.cdf"), "routes");
  // FreeStream does not commit a file that is open either.
  ASSERT_EQ(w.OpenCreate(P("gmar.cdf").c_str()), 0);
  w.WriteString("half");
  w.FreeStream();
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"gmar.cdf"}));
  // After FreeStream the writer answers as one that was never opened.
  EXPECT_EQ(w.Write("x", 1), -1);
  EXPECT_EQ(w.GetSize(), 0);
  // It can be opened again after.
  ASSERT_EQ(w.OpenCreate(P("gmar.cdf").c_str()), 0);
  w.WriteString("whole");
  EXPECT_EQ(w.Close(), 0);
  EXPECT_EQ(dir_.Read("gmar.cdf"), "whole");
}

// A leftover "set.txt_" must never be moved over the target by a writer that did not open it, so
// Close acts only on a session that was really started.
TEST_F(SafeFileWriterTest, CloseWithoutOpenTouchesNothing) {
  dir_.Write("set.txt", "target");
  dir_.Write("set.txt_", "stale");
  {
    SafeFileWriter w;
    EXPECT_EQ(w.Close(), 0);
  }
  // A failed open commits nothing either, even with an old temporary file.
  {
    SafeFileWriter w;
    // OpenExisting needs the temporary file "other.txt_", which is not there.
    EXPECT_EQ(w.OpenExisting(P("other.txt").c_str()), -1);
    EXPECT_EQ(w.Close(), 0);
  }
  ShownBoxes().clear();
  EXPECT_EQ(dir_.Read("set.txt"), "target");
  EXPECT_EQ(dir_.Read("set.txt_"), "stale");
}

TEST_F(SafeFileWriterTest, OpenExistingKeepsTheTemporaryContent) {
  dir_.Write("f.txt_", "abc");
  SafeFileWriter w;
  // It opens "f.txt_", the temporary name, not the target, which does not exist yet. Seeking to 3
  // appends after "abc", and Close then gives the file its final name.
  ASSERT_EQ(w.OpenExisting(P("f.txt").c_str()), 0);
  EXPECT_EQ(w.Seek(3), 3);
  w.WriteString("d");
  EXPECT_EQ(w.Close(), 0);
  EXPECT_EQ(dir_.Read("f.txt"), "abcd");
}

// Going out of scope commits, unlike Discard and FreeStream. A destructor returns no result, so a
// caller that must know whether the save worked has to call Close, and one that wants to drop it
// has to call Discard.
TEST_F(SafeFileWriterTest, DestructorCommits) {
  {
    SafeFileWriter w;
    ASSERT_EQ(w.OpenCreate(P("d.txt").c_str()), 0);
    w.WriteString("done");
  }
  EXPECT_EQ(dir_.Read("d.txt"), "done");
  EXPECT_FALSE(dir_.Exists("d.txt_"));
}

// A link planted at the temporary name (a map set unpacked from an archive
// can carry one) is removed, never written through: the file it points to
// stays as it was, and the target ends up a plain file of its own.
TEST_F(SafeFileWriterTest, PlantedLinksAtTheTemporaryNameAreNotFollowed) {
  // A separate folder for the file the links point to, so that any write through a link would show
  // there.
  TempDir outside;
  struct Case {
    const char* what;
    bool outsideExists;
    bool outsideReadOnly;
    bool targetIsLink;
  };
  const Case cases[] = {
      {"link to an existing file", true, false, false},
      {"link to a read-only file", true, true, false},
      {"dangling link", false, false, false},
      {"target and temporary name both links", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The victim of the round before may be read-only, so it is removed before it is written anew.
    const std::string victim = outside.Native("victim.txt");
    ::unlink(victim.c_str());
    if (c.outsideExists) {
      outside.Write("victim.txt", "outside");
      ::chmod(victim.c_str(), c.outsideReadOnly ? 0444 : 0644);
    }
    ::unlink(dir_.Native("set.txt").c_str());
    if (c.targetIsLink) {
      ASSERT_EQ(::symlink(victim.c_str(), dir_.Native("set.txt").c_str()), 0);
    } else {
      dir_.Write("set.txt", "old");
    }
    ASSERT_EQ(::symlink(victim.c_str(), dir_.Native("set.txt_").c_str()), 0);
    SafeFileWriter w;
    ASSERT_EQ(w.OpenCreate(P("set.txt").c_str()), 0);
    EXPECT_EQ(w.WriteString("new"), 3);
    EXPECT_EQ(w.Close(), 0);
    EXPECT_EQ(dir_.List(), (std::vector<std::string>{"set.txt"}));
    struct stat st;
    // lstat looks at the entry itself; stat would follow a link and report the file behind it as a
    // regular one.
    ASSERT_EQ(::lstat(dir_.Native("set.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(dir_.Read("set.txt"), "new");
    if (c.outsideExists) {
      EXPECT_EQ(outside.Read("victim.txt"), "outside");
      // The mode is compared too, because clearing a read-only flag through the link would alter
      // the victim without touching its bytes.
      EXPECT_EQ(outside.Mode("victim.txt"), c.outsideReadOnly ? 0444u : 0644u);
    } else {
      // Creating a file through a dangling link would have made the victim appear.
      EXPECT_FALSE(outside.Exists("victim.txt"));
    }
  }
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(SafeFileWriterTest, RefusesTargetsWhoseTemporaryNameDoesNotFit) {
  std::u16string base = P();
  // The folder, one separator and the filler come to 258. With "_" the temporary name has 259
  // characters, which with the terminator just fills MAX_PATH.
  std::u16string target = base + u"\\" + std::u16string(258 - base.size() - 1, u'a');
  ASSERT_EQ(target.size(), 258u);
  SafeFileWriter w;
  EXPECT_EQ(w.OpenCreate(target.c_str()), 0);
  EXPECT_EQ(w.Close(), 0);
  std::u16string longer = target + u"b";
  // At 259 the target alone would fit, but its temporary name would need 261 with the terminator.
  // The open is refused without a box rather than using a cut name.
  EXPECT_EQ(w.OpenCreate(longer.c_str()), -1);
  EXPECT_FALSE(w.IsOpen());
  EXPECT_TRUE(ShownBoxes().empty());
}

// With no stream behind it the writer gives -1 for Write and Read, where a closed FileHandle gives
// 0.
TEST_F(SafeFileWriterTest, WithoutStreamTheForwardsFail) {
  SafeFileWriter w;
  char buf[2];
  BYTE b;
  EXPECT_EQ(w.GetSize(), 0);
  EXPECT_EQ(w.Seek(0), -1);
  EXPECT_EQ(w.Write("a", 1), -1);
  EXPECT_EQ(w.Read(buf, 1), -1);
  EXPECT_EQ(w.ReadByte(&b), -1);
  EXPECT_EQ(w.WriteString("a"), -1);
  EXPECT_EQ(w.Discard(), 0);
}

// ---------------------------------------------------------------------------

using WholeFileTest = FileTest;

TEST_F(WholeFileTest, FileImageLoadsAndWritesThrough) {
  dir_.Write("img", "abcdef");
  FileImage image;
  ASSERT_EQ(image.Load(P("img").c_str()), 0);
  EXPECT_EQ(image.Size(), 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.Block()), 6), "abcdef");
  // One call updates both copies, the file on disk and the block in memory, so they stay equal.
  EXPECT_EQ(image.WriteAt(2, "XY", 2), 2);
  EXPECT_EQ(dir_.Read("img"), "abXYef");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.Block()), 6), "abXYef");
  // Offset 5 plus 2 bytes is 7, beyond the 6 of the block.
  EXPECT_EQ(image.WriteAt(5, "XY", 2), -1);  // would pass the block
  dir_.Write("empty", "");
  EXPECT_EQ(image.Load(P("empty").c_str()), -1);
  // A failed Load also drops the block loaded before, so pointers from an earlier Block() must not
  // be kept across a Load.
  EXPECT_EQ(image.Block(), nullptr);
  EXPECT_EQ(image.WriteAt(0, "a", 1), -1);
  EXPECT_TRUE(ShownBoxes().empty());
}

TEST_F(WholeFileTest, WindowedReaderMovesItsWindow) {
  std::string bytes;
  // Each byte equals its offset, so a value read from the window tells where in the file it came
  // from.
  for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<char>(i));
  dir_.Write("big", bytes);
  WindowedFileReader r;
  // Margin 10, window 40: the window holds offsets 0 to 39 but counts as valid only up to 40 - 10
  // = 30. Loading at 30 then gives 30 to 69, valid until 60.
  ASSERT_EQ(r.Open(P("big").c_str(), 10, 40), 0);
  EXPECT_EQ(r.WindowSize(), 40);
  EXPECT_EQ(r.Margin(), 10);
  EXPECT_EQ(r.WindowStart(), 0);
  EXPECT_EQ(r.ValidUntil(), 30);
  ASSERT_EQ(r.LoadWindow(30), 0);
  EXPECT_EQ(r.WindowStart(), 30);
  EXPECT_EQ(r.Window()[0], 30);
  EXPECT_EQ(r.ValidUntil(), 60);
  // Near the end the window is kept inside the file and valid to its end.
  ASSERT_EQ(r.LoadWindow(90), 0);
  // A window starting at 90 would run to 130, so it is moved back to 100 - 40 = 60. The wanted
  // offset is then at index 30, not 0; callers must subtract WindowStart. No margin is held back,
  // as nothing follows the end.
  EXPECT_EQ(r.WindowStart(), 60);
  EXPECT_EQ(r.Window()[39], 99);
  EXPECT_EQ(r.ValidUntil(), 100);
  r.Close();
  EXPECT_EQ(r.FileSize(), -1);
  // A file that fits is read whole, without margin.
  ASSERT_EQ(r.Open(P("big").c_str(), 10, 1000), 0);
  EXPECT_EQ(r.WindowSize(), 100);
  EXPECT_EQ(r.Margin(), 0);
  EXPECT_EQ(r.ValidUntil(), 100);
  EXPECT_EQ(r.LoadWindow(50), 0);
  // The window still starts at 0 after LoadWindow(50), since the whole file is already in it.
  EXPECT_EQ(r.Window()[99], 99);
}

}  // namespace
