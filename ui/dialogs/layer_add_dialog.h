// Connecting and disconnecting layers. The add dialog (203 "Добавить слой")
// lists the complete layer folders of the map set's data folder that are
// not connected, connects the chosen one, or deletes its layer files for
// good after asking; the delete dialog (204 "Удалить слой") lists the
// connected layers and disconnects the chosen one (its files stay).
#pragma once

#include "dialogkit/data_list_box.h"
#include "dialogkit/system_dialog.h"
#include "mapdata/layer_list.h"

class MapEngine;
class MapHost;

class DlgLayerAdd : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 203;
  static constexpr int kList = 1187;
  static constexpr int kDeleteFiles = 1000;

  explicit DlgLayerAdd(MapHost* host, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Connects the selected folder and ends with 1 when that succeeds; a
  // failed connection has been reported by the engine and the dialog stays
  // open with its list. Without a selection the dialog ends with 2.
  void OnOK() override;
  // "Удалить совсем": asks, then deletes the selected folder's three layer
  // files and the folder when it is left empty; a file that stays is
  // reported. The list is filled again.
  void OnDeleteFiles();

  // Empties and fills the list: the folders below the engine's data folder
  // that hold "mvect.cdf", "mlay.cdf" and "mdom.cdf" and whose record the
  // engine's layer list would take. The number listed.
  int Fill();
  // The record of line i, none outside the list.
  LayerRecord* RecordAt(int i) const;

  // Sorted by name as the list box would sort it.
  DataListBox List;
  // The records of the folders found, owned.
  LayerList Found;

 protected:
  const CommandTable* GetCommandTable() const override;

 private:
  MapEngine* Engine() const;
  // The data folder without its trailing separator, "\", the folder name
  // and, when given, "\" and the file name.
  void FolderPath(const LayerRecord* record, const WCHAR* file, WCHAR* out, int size) const;
  MapHost* host_;
};

class DlgLayerDelete : public SystemDialog {
 public:
  static constexpr UINT kTemplateId = 204;
  static constexpr int kList = 1188;

  explicit DlgLayerDelete(MapHost* host, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Disconnects the selected layer (by its folder name) and, when that
  // succeeds, takes its line away; ends with 1.
  void OnOK() override;
  // Every layer of the engine in list order, carrying its number.
  void Fill();

  DataListBox List;

 private:
  MapEngine* Engine() const;
  MapHost* host_;
};
