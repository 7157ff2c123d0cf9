/*
 * Shows the engine's layers in a list box whose item data holds each line's LayerRecord pointer,
 * so a line leads back to its record without a lookup by name. OnInitDialog fills the list from
 * the engine, the move commands work on the list alone, and OnOK hands the resulting order to the
 * engine and then saves.
 */
#include "ui/dialogs/layer_list_dialog.h"

#include <iterator>

#include "mapdata/engine_holder.h"
#include "mapdata/layer_list.h"
#include "mapdata/map_engine.h"
#include "platform/text/wstr.h"

namespace {
constexpr int kListExtent = 1024;
}  // namespace

DlgLayerList::DlgLayerList(EngineHolder* holder, CWnd* parent) : SystemDialog(kTemplateId, parent), holder_(holder) {}

MapEngine* DlgLayerList::Engine() const { return holder_ != nullptr ? holder_->GetEngine() : nullptr; }

LayerRecord* DlgLayerList::RecordAt(int i) const {
  // The range test comes first because GetItemData answers a bad index with -1, which the cast
  // would turn into a non-null pointer.
  if (i < 0 || i >= List.GetCount()) return nullptr;
  return reinterpret_cast<LayerRecord*>(List.GetItemData(i));
}

BOOL DlgLayerList::OnInitDialog() {
  SystemDialog::OnInitDialog();
  if (List.m_hWnd == nullptr) List.SubclassDlgItem(kList, this);
  List.SetHorizontalExtent(kListExtent);
  if (MapEngine* engine = Engine()) {
    const int count = engine->GetLayerCount();
    List.Reserve(count);
    for (int i = 0; i < count; ++i) {
      LayerRecord* record = engine->GetLayer(i);
      if (record == nullptr) continue;
      // The record's name field need not end within it.
      constexpr int kNameSize = static_cast<int>(sizeof(LayerRecord::Name) / sizeof(WCHAR)) + 1;
      WCHAR name[kNameSize] = {};
      // lstrcpynW copies at most kNameSize - 1 characters and adds the terminator, so a name that
      // fills its field stays whole.
      lstrcpynW(name, record->Name, kNameSize);
      List.InsertString(i, name, reinterpret_cast<DataListBox::Value>(record));
    }
  }
  if (List.GetCount() > 0) List.SetCurSel(0);
  return TRUE;
}

void DlgLayerList::OnProperties() {
  const int selected = List.GetCurSel();
  // EditLayerStyle refuses a missing record (an empty list).
  EditLayerStyle(Engine(), RecordAt(selected >= 0 ? selected : 0), this);
}

void DlgLayerList::OnOK() {
  if (MapEngine* engine = Engine()) {
    // With lines C, A, B the calls are C to 0, A to 1, B to 2. Saving follows the last move, so
    // the settings are written with the final order.
    for (int i = 0; i < List.GetCount(); ++i) {
      if (LayerRecord* record = RecordAt(i)) engine->MoveLayer(record, i);
    }
    engine->SaveDisplaySettings();
  }
  EndDialog(IDOK);
}

const CommandTable* DlgLayerList::GetCommandTable() const {
  static const CommandEntry entries[] = {
      Command<DlgLayerList>(kUp, &DlgLayerList::OnUp),
      Command<DlgLayerList>(kDown, &DlgLayerList::OnDown),
      Command<DlgLayerList>(kProperties, &DlgLayerList::OnProperties),
      Command<DlgLayerList>(kAdd, &DlgLayerList::OnNothing),
      Command<DlgLayerList>(kRemove, &DlgLayerList::OnNothing),
  };
  static const CommandTable table{entries, std::size(entries), SystemDialog::GetCommandTable()};
  return &table;
}
