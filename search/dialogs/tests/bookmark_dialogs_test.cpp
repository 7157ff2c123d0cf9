// The bookmark list and a bookmark's properties on a store of the real
// bookmarks over a map folder with its "soundz", voice notes recorded from
// a WAV file through the headless wave input.
#include "search/dialogs/bookmark_dialogs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "platform/text/utf.h"
#include "res/strings_search.h"
#include "search/bookmark_store.h"
#include "search/dialogs/tests/search_dialogs_fixture.h"
#include "search/mapped_file_cache.h"

using namespace search_dialogs_test;
using testkit::ModalAnswer;

namespace {

// What the players were asked to play.
std::vector<std::int32_t>& Plays() {
  // The list is one static shared by the whole test program, because the store makes its own
  // players and a test never holds one. It keeps its entries between tests, so SetUp empties it.
  static std::vector<std::int32_t> plays;
  return plays;
}
class RecordingPlayer : public SoundPlayerBase {
 public:
  int Check() override { return 0; }
  // The 1 returned here is what the cache's Play hands back in the tests below. A -1 there goes
  // with an empty Plays(), so the sound never got this far.
  int Play(const void* image, std::int32_t length) override {
    // A call without an image is not counted as a play, so an entry in the list stands for real
    // sound data of that length in bytes.
    if (image != nullptr) Plays().push_back(length);
    return 1;
  }
};
// The store gets this function as its player factory. A player made here keeps no state of its
// own; what it was asked to play goes to Plays().
std::unique_ptr<SoundPlayerBase> MakePlayer() { return std::make_unique<RecordingPlayer>(); }

// A store whose additions fail.
class FullStore : public BookmarkStore {
 public:
  using BookmarkStore::BookmarkStore;
  // The null result is the failure that the list has to report in AFailedAddIsReported. The
  // properties dialog before it still ends with OK.
  PointRecord* Add(const PointRecord*) override { return nullptr; }
};

// Reads a fixed-size name field of a record as UTF-8. The field need not be terminated, so strnlen
// stops at its size. The wide buffer has one unit more for a terminator and is then cut back to
// the byte count, which takes one UTF-16 unit for one byte: "Дом" is 3 bytes, 3 units and 6 bytes
// of UTF-8.
std::string Name8(const char* field, std::size_t size) {
  std::string s(field, strnlen(field, size));
  std::u16string wide(s.size() + 1, u'\0');
  ToWide(s.c_str(), static_cast<int>(s.size()), wide.data(), static_cast<int>(wide.size()));
  wide.resize(s.size());
  return Utf16ToUtf8(wide);
}

class BookmarkDialogTest : public testkit::DialogTest {
 protected:
  // The sound folder is made before the cache is pointed at it. The list of plays and the FWR_MIC
  // variable both outlive a test, so they are reset here and no test starts with the last one's
  // microphone.
  void SetUp() override {
    SetLangSet(1);
    Plays().clear();
    ::mkdir(temp_.Native("soundz").c_str(), 0777);
    // The cache takes a backslash path with its closing separator, while the tests reach the same
    // folder through temp_.Native with a forward slash.
    store_.GetSoundCache()->SetFolder((temp_.Folder() + u"soundz\\").c_str());
    ::unsetenv("FWR_MIC");
  }
  // The environment belongs to the whole process, and the WAV file it names goes away with temp_.
  void TearDown() override { ::unsetenv("FWR_MIC"); }

  // Puts a note into the sound folder directly, without the recorder or the cache. A test that
  // needs the file in the cache has to ask for it with Get.
  void WriteNote(const std::string& name, int milliseconds = 300) {
    mapset::SoundDesc sound;
    sound.file = name;
    sound.milliseconds = milliseconds;
    map_fixture::WriteFile(temp_.Native("soundz/" + name), mapset::WaveFileBytes(sound));
  }
  bool NoteExists(const std::string& name) { return std::filesystem::exists(temp_.Native("soundz/" + name)); }
  // The input device records the tone of a WAV file.
  void Microphone(int milliseconds = 3000) {
    // The default of 3000 ms is longer than the 600 and 800 ms the tests record, so the input does
    // not run out first. Call this before the recording starts; without it FWR_MIC stays unset.
    mapset::SoundDesc sound;
    sound.milliseconds = milliseconds;
    map_fixture::WriteFile(temp_.Native("mic.wav"), mapset::WaveFileBytes(sound));
    ::setenv("FWR_MIC", temp_.Native("mic.wav").c_str(), 1);
  }
  // Appends to the points directly and not through the store's Add, so Modified stays 0 and a
  // later 1 comes from the dialog. A role other than 0 makes a route mark. The sound name is
  // copied without a length check and must fit the record's field.
  void AddPoint(std::int32_t x, const std::string& name, std::uint8_t role = 0, const char* sound = "") {
    PointRecord r = Mark(x, 0, name);
    r.role = role;
    std::strcpy(r.sound, sound);
    store_.Points().Append(r);
  }
  // Here 123 and 456 are the position a bookmark added in the list gets. The index is written by
  // the dialog: the record's index after OK, -1 after Cancel.
  int RunList(int* index, CWnd* parent = nullptr) {
    DlgBookmarks dialog(2, &store_, index, 123, 456, nullptr, nullptr, parent);
    return static_cast<int>(dialog.DoModal());
  }
  // The control is used without a null check, so the id has to exist in the dialog's template.
  static bool Enabled(CDialog* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != 0; }

  // Members are destroyed in reverse order, so store_, whose cache reads from this folder, goes
  // before the folder does.
  map_fixture::TempFolder temp_;
  map_fixture::MessageRecorder messages_;
  BookmarkStore store_{&MakePlayer};
};

TEST_F(BookmarkDialogTest, RouteMarksCanBeNeitherEditedNorDeleted) {
  AddPoint(1, "Старт", 1);
  struct Seen {
    // Both start as true, the opposite of what is expected, so the test fails if the answer never
    // runs.
    bool editAtOpen = true, deleteAtOpen = true;
  } seen;
  // The answer plays the user: it is called once the dialog is up, and the value it returns ends
  // the dialog.
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    EXPECT_EQ(id, DlgBookmarks::kTemplateId);
    // The fill selected the route mark: the rule ran after it.
    seen.editAtOpen = Enabled(dialog, DlgBookmarks::kEdit);
    seen.deleteAtOpen = Enabled(dialog, DlgBookmarks::kDelete);
    // The commands are sent to the dialog itself, so the disabled buttons do not hold them back
    // and the handlers have to refuse on their own.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(DlgBookmarks::kDelete, BN_CLICKED), 0);
    // Were the properties to open here, this same answer would be called for them and its check of
    // the template id would fail.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(DlgBookmarks::kEdit, BN_CLICKED), 0);
    return IDCANCEL;
  });
  // Starting from 5 shows that Cancel really writes -1 and does not just leave the caller's value.
  int index = 5;
  EXPECT_EQ(RunList(&index), IDCANCEL);
  EXPECT_FALSE(seen.editAtOpen);
  EXPECT_FALSE(seen.deleteAtOpen);
  EXPECT_EQ(store_.Points().Count(), 1) << "a command that reaches the dialog anyway deletes nothing";
  EXPECT_EQ(store_.Modified, 0);
  EXPECT_EQ(index, -1);
}

TEST_F(BookmarkDialogTest, ListSelectDeleteAndClose) {
  AddPoint(1, "Старт", 1);
  AddPoint(2, "Дом");
  AddPoint(3, "Аптека");
  std::vector<std::string> lines, afterDelete;
  bool editOnMark = true, editOnHome = false;
  int selectedAfterDelete = -1;
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    auto* d = static_cast<DlgBookmarks*>(dialog);
    lines = Lines(d->List);
    ChooseLine(d, d->List, 2);
    editOnMark = Enabled(d, DlgBookmarks::kEdit);
    ChooseLine(d, d->List, 1);
    editOnHome = Enabled(d, DlgBookmarks::kEdit);
    d->PressButton(DlgBookmarks::kDelete);
    afterDelete = Lines(d->List);
    selectedAfterDelete = d->List.GetCurSel();
    return IDCANCEL;
  });
  int index = 0;
  EXPECT_EQ(RunList(&index), IDCANCEL);
  EXPECT_EQ(lines, (std::vector<std::string>{"Аптека", "Дом", "Старт"}));
  EXPECT_FALSE(editOnMark);
  EXPECT_TRUE(editOnHome);
  EXPECT_EQ(afterDelete, (std::vector<std::string>{"Аптека", "Старт"}));
  EXPECT_EQ(selectedAfterDelete, 1) << "the same position, the last line now";
  EXPECT_EQ(index, -1);
  EXPECT_EQ(store_.Points().Count(), 2);
  EXPECT_EQ(store_.Modified, 1) << "closing keeps the deletion for the save";

  // "Выбрать" hands back the record's index, not the line's.
  answer.Set([&](CDialog* dialog, UINT) {
    ChooseLine(dialog, static_cast<DlgBookmarks*>(dialog)->List, 0);
    return IDOK;
  });
  EXPECT_EQ(RunList(&index), IDOK);
  EXPECT_EQ(index, 1);
}

// One answer serves both dialogs. A button of the list opens the properties while the list's own
// call is still running, so the answer is entered again inside itself; the template id tells the
// two apart and step counts the openings of the properties.
TEST_F(BookmarkDialogTest, AddAndEditThroughTheProperties) {
  AddPoint(2, "Дом");
  // Set so that the edit can be seen to clear it; the check below expects 0.
  store_.Points().At(0)->inside = 1;
  int step = 0;
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    if (id == DlgBookmarks::kTemplateId) {
      dialog->PressButton(DlgBookmarks::kAdd);
      ChooseLine(dialog, static_cast<DlgBookmarks*>(dialog)->List, 0);  // "Дом"
      dialog->PressButton(DlgBookmarks::kEdit);
      // The third opening is cancelled after its name was changed, and the record must keep what
      // the second one gave it.
      dialog->PressButton(DlgBookmarks::kEdit);
      return IDCANCEL;
    }
    EXPECT_EQ(id, DlgBookmarkProps::kTemplateId);
    auto* p = static_cast<DlgBookmarkProps*>(dialog);
    ++step;
    if (step == 1) {
      // A new bookmark starts with a radius of 100.
      EXPECT_EQ(Utf8Of(p->Radius), "100");
      p->Name.SetWindowText(u"Новая");
      p->Radius.SetWindowText(u"-1");
      ChooseEntry(p, p->Signs, 0);
      return IDOK;
    }
    if (step == 2) {
      EXPECT_EQ(Utf8Of(p->Name), "Дом");
      p->Name.SetWindowText(u"Мой дом");
      p->Radius.SetWindowText(u"250");
      return IDOK;
    }
    p->Name.SetWindowText(u"Не так");
    return IDCANCEL;
  });
  int index = 0;
  RunList(&index);
  ASSERT_EQ(store_.Points().Count(), 2);
  // The new record goes to the end of the store, whatever line it has in the sorted list.
  const PointRecord* added = store_.Points().At(1);
  EXPECT_EQ(Name8(added->name, sizeof added->name), "Новая");
  EXPECT_EQ(added->x, 123);
  EXPECT_EQ(added->y, 456);
  EXPECT_EQ(added->radius, -1) << "a negative radius switches the alert off";
  EXPECT_EQ(added->sign, 0);
  const PointRecord* edited = store_.Points().At(0);
  EXPECT_EQ(Name8(edited->name, sizeof edited->name), "Мой дом") << "the cancelled edit changed nothing";
  EXPECT_EQ(edited->radius, 250);
  EXPECT_EQ(edited->inside, 0);
  // An addition and an edit both took place and the value is still 1: Modified is a flag, not a
  // count.
  EXPECT_EQ(store_.Modified, 1);
}

// One bookmark's life in the list: added with a voice note recorded from the
// microphone's WAV file, renamed, its note played, then deleted.
TEST_F(BookmarkDialogTest, AddRecordEditAndDeleteABookmark) {
  Microphone();
  AddPoint(1, "Старт", 1);
  int props = 0;
  std::vector<std::string> linesAfterAdd, linesAfterEdit, linesAfterDelete;
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    if (id == DlgBookmarks::kTemplateId) {
      auto* d = static_cast<DlgBookmarks*>(dialog);
      d->PressButton(DlgBookmarks::kAdd);
      linesAfterAdd = Lines(d->List);
      ChooseLine(d, d->List, 0);
      d->PressButton(DlgBookmarks::kEdit);
      linesAfterEdit = Lines(d->List);
      ChooseLine(d, d->List, 0);
      d->PressButton(DlgBookmarks::kDelete);
      linesAfterDelete = Lines(d->List);
      return IDCANCEL;
    }
    auto* p = static_cast<DlgBookmarkProps*>(dialog);
    // The first opening comes from the Add button and records the note; the second comes from Edit
    // and finds it.
    if (++props == 1) {
      p->Name.SetWindowText(u"Берег");
      p->NewSound.SetWindowText(u"bereg");
      p->PressButton(DlgBookmarkProps::kRecord);
      // The driver's clock moves only when told to, so these 800 ms are the whole length of the
      // recording. Without them there would be nothing to keep.
      driver.AdvanceTime(800);
      p->PressButton(DlgBookmarkProps::kStop);
      return IDOK;
    }
    WCHAR note[64] = {};
    p->Sounds.GetLBText(p->Sounds.GetCurSel(), note);
    EXPECT_EQ(Utf16ToUtf8(note), "bereg.wav") << "the recorded note is the record's";
    p->PressButton(DlgBookmarkProps::kPlay);
    p->Name.SetWindowText(u"Берег реки");
    return IDOK;
  });
  int index = 0;
  RunList(&index);
  EXPECT_EQ(linesAfterAdd, (std::vector<std::string>{"Берег", "Старт"}));
  EXPECT_EQ(linesAfterEdit, (std::vector<std::string>{"Берег реки", "Старт"}));
  EXPECT_EQ(linesAfterDelete, (std::vector<std::string>{"Старт"}));
  // Deleting the bookmark leaves the note's file in the folder.
  EXPECT_TRUE(NoteExists("bereg.wav"));
  ASSERT_EQ(Plays().size(), 1u);
  // 46 bytes is the header of a recorded file, as the size check in AFullMinuteEndsTheRecording
  // shows. A longer image holds samples.
  EXPECT_GT(Plays()[0], 46);
  EXPECT_EQ(store_.Points().Count(), 1);
  EXPECT_EQ(store_.Modified, 1);
}

// The fixture's own store is not used here. Both dialogs are ended with OK, so the new record does
// reach the Add that fails, and exactly one message must follow.
TEST_F(BookmarkDialogTest, AFailedAddIsReported) {
  FullStore full(&MakePlayer);
  ModalAnswer answer([&](CDialog* dialog, UINT id) {
    if (id == DlgBookmarks::kTemplateId) dialog->PressButton(DlgBookmarks::kAdd);
    return IDOK;
  });
  int index = 0;
  DlgBookmarks dialog(1, &full, &index, 0, 0, nullptr, nullptr);
  dialog.DoModal();
  ASSERT_EQ(messages_.Texts().size(), 1u);
  EXPECT_EQ(messages_.Texts()[0], Utf16ToUtf8(txt::kBookmarkNotAdded.fallback));
}

// The folder holds two real notes and three things the list must leave out: a bare ".wav", a file
// of another type and a directory whose name ends in ".wav". An upper-case extension still counts
// as a note.
TEST_F(BookmarkDialogTest, VoiceNotesOfTheSoundFolder) {
  WriteNote("b.wav");
  WriteNote("A.WAV");
  WriteNote(".wav");
  map_fixture::WriteFile(temp_.Native("soundz/notes.txt"), {1, 2, 3});
  ::mkdir(temp_.Native("soundz/dir.wav").c_str(), 0777);
  AddPoint(1, "Дом", 0, "B.wav");
  // A copy is handed to the properties, and the checks below read the copy, not the point in the
  // store.
  PointRecord record = *store_.Points().At(0);
  std::vector<std::string> sounds;
  int selected = -1;
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    auto* p = static_cast<DlgBookmarkProps*>(dialog);
    for (int i = 0; i < p->Sounds.GetCount(); ++i) {
      WCHAR text[64] = {};
      p->Sounds.GetLBText(i, text);
      sounds.push_back(Utf16ToUtf8(text));
    }
    // Read before the choice below changes it. Entry 0 is the line for no sound, 1 is "A.WAV" and
    // 2 is "b.wav", which the record names as "B.wav".
    selected = p->Sounds.GetCurSel();
    ChooseEntry(p, p->Sounds, 1);
    p->PressButton(DlgBookmarkProps::kPlay);
    return IDOK;
  });
  ASSERT_EQ(RunBookmarkProps(&store_, &record, nullptr, nullptr), IDOK);
  EXPECT_EQ(sounds, (std::vector<std::string>{Utf16ToUtf8(txt::kNoSound.fallback), "A.WAV", "b.wav"}));
  EXPECT_EQ(selected, 2) << "the record's note, case aside";
  EXPECT_EQ(Plays().size(), 1u);
  EXPECT_STREQ(record.sound, "A.WAV");
  EXPECT_NE(record.soundHandle, 0u);

  // No voice note.
  answer.Set([&](CDialog* dialog, UINT) {
    auto* p = static_cast<DlgBookmarkProps*>(dialog);
    // Choosing entry 0 clears both the name and the handle that the first run left in the record.
    ChooseEntry(p, p->Sounds, 0);
    return IDOK;
  });
  ASSERT_EQ(RunBookmarkProps(&store_, &record, nullptr, nullptr), IDOK);
  EXPECT_STREQ(record.sound, "");
  EXPECT_EQ(record.soundHandle, 0u);

  // A note whose file was let go for a recording, or an empty file, plays
  // nothing.
  MappedFileCache* cache = store_.GetSoundCache();
  // Close still gives the stream back, so the caller holds a valid pointer that has no image to
  // play.
  MappedFileStream* closed = cache->Close(u"A.WAV");
  ASSERT_NE(closed, nullptr);
  map_fixture::WriteFile(temp_.Native("soundz/empty.wav"), {});
  // The first run above played "A.WAV" once; that entry has to go before the empty list can mean
  // anything.
  Plays().clear();
  EXPECT_EQ(cache->Play(closed), -1);
  EXPECT_EQ(cache->Play(cache->Get(u"empty.wav")), -1);
  EXPECT_TRUE(Plays().empty());
}

// An empty field takes the next number after the notes in the folder: with 0001 and 0002 there it
// is 0003. A typed name gets ".wav" added even if it already ends so, hence "test.wav.wav".
TEST_F(BookmarkDialogTest, RecordingNamesAndTheirFiles) {
  Microphone();
  WriteNote("ksnd0001.wav");
  WriteNote("ksnd0002.wav");
  struct Case {
    const char16_t* typed;
    const char* file;
  };
  const Case cases[] = {{u"", "ksnd0003.wav"}, {u"test", "test.wav"}, {u"test.wav", "test.wav.wav"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PointRecord record = Mark(0, 0, "Точка");
    // Each flag starts as the opposite of what is expected, so a step that never ran cannot pass.
    bool okWhileRecording = true, stopWhileRecording = false, okAfter = false;
    int formats = 0;
    ModalAnswer answer([&](CDialog* dialog, UINT) {
      auto* p = static_cast<DlgBookmarkProps*>(dialog);
      formats = p->Formats.GetCount();
      p->NewSound.SetWindowText(c.typed);
      p->PressButton(DlgBookmarkProps::kRecord);
      // While a recording runs, Stop is available and OK is not, so the dialog cannot be closed
      // with OK on a half-written note.
      okWhileRecording = Enabled(p, IDOK);
      stopWhileRecording = Enabled(p, DlgBookmarkProps::kStop);
      driver.AdvanceTime(600);
      p->PressButton(DlgBookmarkProps::kStop);
      okAfter = Enabled(p, IDOK);
      return IDOK;
    });
    ASSERT_EQ(RunBookmarkProps(&store_, &record, nullptr, nullptr), IDOK);
    EXPECT_EQ(formats, 12);
    EXPECT_FALSE(okWhileRecording);
    EXPECT_TRUE(stopWhileRecording);
    EXPECT_TRUE(okAfter);
    EXPECT_TRUE(NoteExists(c.file));
    EXPECT_STREQ(record.sound, c.file);
    EXPECT_NE(record.soundHandle, 0u) << "the new note plays";
  }
  // The recording is a WAV file the cache can play.
  MappedFileStream* note = store_.GetSoundCache()->Get(u"test.wav");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(store_.GetSoundCache()->Play(note), 1);
  // Recording plays nothing, so after the three cases the single entry comes from the call just
  // above.
  ASSERT_EQ(Plays().size(), 1u);
  EXPECT_GT(Plays()[0], 46);
}

// The recorder's buffer holds 60 seconds: when it is full the dialog stops
// and keeps the note as "Стоп" would.
TEST_F(BookmarkDialogTest, AFullMinuteEndsTheRecording) {
  // The input is longer than the buffer, so it is the full buffer that ends the recording and not
  // the end of the tone.
  Microphone(65000);
  bool recordingAfter = true, okAfter = false;
  CString chosen;
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    auto* p = static_cast<DlgBookmarkProps*>(dialog);
    p->NewSound.SetWindowText(u"long");
    p->PressButton(DlgBookmarkProps::kRecord);
    // One second past the buffer's 60, with no press of Stop. The pump then lets pending messages
    // be handled before the state is read.
    driver.AdvanceTime(61000);
    driver.PumpUntilIdle();
    recordingAfter = p->IsRecording();
    okAfter = Enabled(p, IDOK);
    p->Sounds.GetLBText(p->Sounds.GetCurSel(), chosen);
    return IDOK;
  });
  PointRecord record = Mark(0, 0, "Точка");
  ASSERT_EQ(RunBookmarkProps(&store_, &record, nullptr, nullptr), IDOK);
  EXPECT_FALSE(recordingAfter);
  EXPECT_TRUE(okAfter);
  EXPECT_EQ(Utf16ToUtf8(chosen.GetString()), "long.wav");
  // The header's 46 bytes and 60 seconds of 11025 bytes make 661546. The exact size shows that
  // nothing of the 61st second was kept.
  EXPECT_EQ(std::filesystem::file_size(temp_.Native("soundz/long.wav")), 46u + 60u * 11025u);
}

TEST_F(BookmarkDialogTest, BadNamesAndFailedRecordingsLeaveNoNote) {
  Microphone();
  const char16_t* bad[] = {u"..\\x", u"a/b", u"..", u"123456789012345678901234567890123456789012345678901234567890"
                                                     u"1234567890123456"};
  // The names hold a path separator, are a parent folder or are too long. Record has to refuse
  // them before it opens anything.
  for (const char16_t* name : bad) {
    bool recording = true;
    ModalAnswer answer([&](CDialog* dialog, UINT) {
      auto* p = static_cast<DlgBookmarkProps*>(dialog);
      // The field's limit is raised above the longest name here, so that the whole name reaches
      // the dialog's own check.
      p->NewSound.SetLimitText(200);
      p->NewSound.SetWindowText(name);
      p->PressButton(DlgBookmarkProps::kRecord);
      recording = p->IsRecording();
      return IDCANCEL;
    });
    PointRecord record = Mark(0, 0, "Точка");
    RunBookmarkProps(&store_, &record, nullptr, nullptr);
    EXPECT_FALSE(recording) << Utf16ToUtf8(name);
  }
  EXPECT_EQ(messages_.Texts().size(), std::size(bad));
  // "..\\x" would have put its file here, one level above the sound folder.
  EXPECT_FALSE(std::filesystem::exists(temp_.Native("x.wav")));

  // Stopped before anything was recorded: no file, no entry; an old note of
  // that name plays on.
  WriteNote("old.wav");
  // Loads the note into the cache first, so the recording under the same name starts with the file
  // already in use.
  store_.GetSoundCache()->Get(u"old.wav");
  int entries = 0, entriesAfter = 0;
  ModalAnswer answer([&](CDialog* dialog, UINT) {
    auto* p = static_cast<DlgBookmarkProps*>(dialog);
    p->NewSound.SetWindowText(u"empty");
    entries = p->Sounds.GetCount();
    p->PressButton(DlgBookmarkProps::kRecord);
    // No time passes between Record and Stop, so not one sample arrives.
    p->PressButton(DlgBookmarkProps::kStop);
    entriesAfter = p->Sounds.GetCount();
    p->NewSound.SetWindowText(u"old");
    p->PressButton(DlgBookmarkProps::kRecord);
    p->PressButton(DlgBookmarkProps::kStop);
    return IDCANCEL;
  });
  PointRecord record = Mark(0, 0, "Точка");
  RunBookmarkProps(&store_, &record, nullptr, nullptr);
  EXPECT_FALSE(NoteExists("empty.wav"));
  EXPECT_EQ(entriesAfter, entries);
  EXPECT_EQ(store_.GetSoundCache()->Play(store_.GetSoundCache()->Get(u"old.wav")), 1);
}

}  // namespace
