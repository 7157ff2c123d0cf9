// The bookmark list (dialog 164 "Закладки") and a bookmark's properties
// (dialog 165 "Свойства закладки").
//
// The list shows every record of the store by name, lets the user add,
// edit and delete bookmarks and hands back the chosen record's index. Route
// marks (roles 1 and 2) are listed but can be neither edited nor deleted:
// the buttons follow the selected line after every fill and every choice.
//
// The properties dialog edits a working copy of one record: name, sign,
// alert radius (typed as is; a negative radius switches the alert off) and
// voice note, chosen among the WAV files of the sound folder, played, or
// recorded anew. A new note's name is a plain file name (no "\", "/" or
// "..") of at most kMaxSoundName characters before ".wav"; a name that is
// not is refused with a message.
#pragma once

#include <cstdint>
#include <memory>

#include "dialogkit/data_list_box.h"
#include "dialogkit/keyboard_edit.h"
#include "dialogkit/system_dialog.h"
#include "platform/fw/combo_box.h"
#include "platform/fw/controls.h"
#include "platform/fw/edit_ctrl.h"
#include "search/bookmark_store_base.h"
#include "search/sound_recorder_base.h"

class MapEngine;
struct SettingsPair;

class DlgBookmarks : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 164;
  static constexpr int kList = 1142;
  static constexpr int kAdd = 1000;
  static constexpr int kEdit = 1001;
  static constexpr int kDelete = 1002;
  static constexpr int kNameChars = 54;

  // index: the opener's out index, -1 from here on until "Выбрать"; (x, y):
  // the place of new bookmarks (map units).
  DlgBookmarks(std::int16_t sign, BookmarkStoreBase* store, int* index, std::int32_t x, std::int32_t y,
               SettingsPair* settings, MapEngine* engine, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // The record index of the selected line, -1 without one.
  int SelectedRecord() const;

  DataListBox List;  // lines carry record indexes

 protected:
  const CommandTable* GetCommandTable() const override;
  void OnDestroy() override;

 private:
  // The list again from the store, the selection kept by position (the
  // last line when it is gone), then the enabling rule.
  void Fill();
  // "Редактир." and "Удалить" for a selected bookmark of role 0 only.
  void EnablingRule();
  void OnAdd();
  void OnEdit();
  void OnDelete();

  SettingsPair* settings_;
  MapEngine* engine_;
  std::int16_t sign_;
  BookmarkStoreBase* store_;
  int* index_;
  std::int32_t x_;
  std::int32_t y_;
};

class DlgBookmarkProps : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 165;
  static constexpr int kPlay = 1000;
  static constexpr int kRecord = 1001;
  static constexpr int kStop = 1002;
  static constexpr int kSignPreview = 1003;
  static constexpr int kName = 1143;
  static constexpr int kKeyboard = 1144;
  static constexpr int kSounds = 1193;
  static constexpr int kFormats = 1194;
  static constexpr int kRadius = 1195;
  static constexpr int kNewSound = 1196;
  static constexpr int kSigns = 1201;
  // The longest name of a new recording before ".wav", so that the name
  // with it fits the 80-character field.
  static constexpr int kMaxSoundName = 75;

  // The twelve wave formats the format list may offer, in its order.
  struct FormatRow {
    const WCHAR* text;
    DWORD bit;
  };
  static const FormatRow kFormatRows[12];

  // record: the working copy, written by OK only. The recorder is made
  // here (none when no device records 11025 Hz mono 8-bit). A recording
  // ends by "Стоп" or when its 60 seconds are full.
  DlgBookmarkProps(BookmarkStoreBase* store, PointRecord* record, CWnd* parent = nullptr);
  ~DlgBookmarkProps() override;

  // Set by the opener before the run.
  void SetEngine(MapEngine* engine) { engine_ = engine; }
  void SetWaveFormat(int format) { waveFormat_ = format; }
  int GetWaveFormat() const { return waveFormat_; }

  BOOL OnInitDialog() override;
  void OnOK() override;

  bool IsRecording() const { return recording_; }
  SoundRecorderBase* Recorder() const { return recorder_.get(); }

  KeyboardEdit Name;
  CEdit Radius;
  CEdit NewSound;
  CComboBox Signs;    // entries carry sign kinds
  CComboBox Sounds;   // the first entry: no voice note
  CComboBox Formats;  // entries carry format bits

 protected:
  const CommandTable* GetCommandTable() const override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* dis) override;
  // The recorder's full buffer (MM_WIM_DATA) runs the stop step.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SoundFill();
  void FormatFill();
  void EnablingRule();
  // The format chosen in the list becomes the recorder's and the dialog's.
  void ApplyFormat();
  void OnPlay();
  void OnRecord();
  void OnStop();
  void OnSignChange();
  void OnKeyboard();

  std::unique_ptr<SoundRecorderBase> recorder_;
  bool recording_ = false;
  BookmarkStoreBase* store_;
  WCHAR path_[260] = {};
  WCHAR file_[80] = {};
  MapEngine* engine_ = nullptr;
  int waveFormat_ = 0;
  PointRecord* record_;
};

// Runs the properties dialog on the record with the engine and the wave
// format of "FormSound" (written back after OK); the dialog's result (1 OK,
// 2 Cancel, -1 when it cannot be made).
int RunBookmarkProps(BookmarkStoreBase* store, PointRecord* record, MapEngine* engine, CWnd* parent);
