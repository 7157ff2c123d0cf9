/*
 * Answers the view's tick queries from the bound receiver: copies its status into a record of its
 * own and hands out or clears port settings. Without a receiver it returns null or does nothing.
 */
#include "gps/gps_tick_access.h"

const GpsTickStatus* ReceiverTickAccess::GetStatus() {
  const GpsStatus* s = receiver_ != nullptr ? receiver_->GetStatus() : nullptr;
  if (s == nullptr) return nullptr;
  status_.SatellitesWithSignal = s->SatellitesWithSignal;
  status_.Speed = s->Speed;
  status_.LatDeg = s->LatDeg;
  status_.LatMin = s->LatMin;
  status_.LatSec = s->LatSec;
  status_.LonDeg = s->LonDeg;
  status_.LonMin = s->LonMin;
  status_.LonSec = s->LonSec;
  // The same record is returned each time, so the next call overwrites it.
  return &status_;
}

ComPortSettings* ReceiverTickAccess::GetPortSettings() {
  GpsPortSettings* s = receiver_ != nullptr ? receiver_->GetPortSettings() : nullptr;
  return s != nullptr ? &s->Port : nullptr;
}

void ReceiverTickAccess::StopReplayAndRecord() {
  GpsPortSettings* s = receiver_ != nullptr ? receiver_->GetPortSettings() : nullptr;
  if (s == nullptr) return;
  s->ReplayOn = 0;
  s->RecordOn = 0;
}
