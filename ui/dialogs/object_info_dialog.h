// What the map set knows about the objects at a tapped point (dialog 206
// "Справка"): each object's name and database text, then the position,
// one list line each as the engine hands them over. Closed with the
// caption's OK.
#pragma once

#include "dialogkit/data_list_box.h"
#include "dialogkit/system_dialog.h"
#include "mapdata/attr_db.h"

class MapHost;

class DlgObjectInfo : public SystemDialog, public LineSink {
 public:
  static constexpr UINT kTemplateId = 206;
  static constexpr int kList = 1142;
  static constexpr int kTextSize = 255;

  // The rectangle in metres, minimum corner first (as the view computed
  // it).
  DlgObjectInfo(AttrDatabase* database, MapHost* host, double zoom, double x1, double y1, double x2, double y2,
                CWnd* parent = nullptr);

  // Without the database, the host or its engine the list stays empty.
  BOOL OnInitDialog() override;
  // Appends the line to the list (nothing before the list exists).
  void AddLine(const WCHAR* text) override;

  DataListBox List;

 private:
  AttrDatabase* database_;
  MapHost* host_;
  double zoom_;
  double x1_, y1_, x2_, y2_;
  WCHAR text_[kTextSize + 1] = {};
};
