// The traffic-information receiver on the second serial port as the map
// engine reaches it: an interface whose defaults behave as a receiver that
// is switched off.
#pragma once

class MapHost;

class UpiReceiverBase {
 public:
  virtual ~UpiReceiverBase() = default;
  // Closes the port; 0.
  virtual int Close() { return 0; }
  // Reads what the port delivered and reports through the host; -1 while the
  // receiver is disabled or closed.
  virtual int Poll(MapHost* /*host*/) { return -1; }
};
