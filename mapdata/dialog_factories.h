// The dialogs the map data opens, made through a table of factories: a
// service slot (core/service_slot.h) that the application fills at start-up
// (tests fill it with fakes). A factory left empty, or one that returns none,
// means the dialog cannot be created.
#pragma once

#include <memory>

#include "core/service_slot.h"

class AttrDatabase;
class CWnd;
class DlgAddrSearchBase;
class DlgBaseChooseBase;
class DlgBaseSearchBase;
class DlgLayerSetupBase;
class DlgTableRecordsBase;
class LayerRecord;
class MapEngine;
class MapHost;
class ScreenPanelBase;
class TableRecords;

struct DialogFactories {
  // The searches and the table browser of the attribute database
  // (search/search_dialogs_base.h).
  std::unique_ptr<DlgAddrSearchBase> (*addrSearch)(AttrDatabase* db, MapHost* host) = nullptr;
  std::unique_ptr<DlgBaseSearchBase> (*baseSearch)(AttrDatabase* db, MapHost* host) = nullptr;
  std::unique_ptr<DlgBaseChooseBase> (*baseChoose)(AttrDatabase* db, MapHost* host) = nullptr;
  std::unique_ptr<DlgTableRecordsBase> (*tableRecords)(TableRecords* table, MapHost* host) = nullptr;
  // The setup of one layer's working record (ui/layer_setup_dialog_base.h).
  std::unique_ptr<DlgLayerSetupBase> (*layerSetup)(MapEngine* owner, LayerRecord* record, CWnd* parent) = nullptr;
  // The settings dialog of one live panel (ui/screen_panel_base.h) run on
  // it: 1 after OK, anything else when nothing changed.
  int (*panelSetup)(ScreenPanelBase* panel, CWnd* parent) = nullptr;
};
