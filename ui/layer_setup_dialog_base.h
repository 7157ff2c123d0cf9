// The layer setup dialog ("Настройка слоя") as the map data reaches it: an
// interface whose default behaves as a dialog the user cancelled, made
// through a factory that the application installs at start-up (tests install
// fakes). No factory, or one that returns none, means the dialog cannot be
// created.
#pragma once

#include <memory>

class CWnd;
class LayerRecord;
class MapEngine;

// Edits the working record it was created with: label font, colours, fill
// and pen styles, pen width, transparency, the shown flag, the sign and the
// on and off levels.
class DlgLayerSetupBase {
 public:
  virtual ~DlgLayerSetupBase() = default;
  // 1 (OK) after the user edited the record; anything else leaves it.
  virtual int DoModal() { return 0; }
};

using LayerSetupFactory = std::unique_ptr<DlgLayerSetupBase> (*)(MapEngine* owner, LayerRecord* record, CWnd* parent);

namespace layer_setup_detail {
inline LayerSetupFactory g_factory = nullptr;
}  // namespace layer_setup_detail

// Installs the factory (none: no dialog); returns the previous one.
// User-interface thread only.
inline LayerSetupFactory SetLayerSetupFactory(LayerSetupFactory factory) {
  LayerSetupFactory previous = layer_setup_detail::g_factory;
  layer_setup_detail::g_factory = factory;
  return previous;
}

inline LayerSetupFactory GetLayerSetupFactory() { return layer_setup_detail::g_factory; }
