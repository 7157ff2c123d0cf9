// The view's tick operations on a GPS receiver, answered through the
// receiver's own interface; one object serves whichever receiver it is
// bound to.
#pragma once

#include "gps/gps_receiver_base.h"

class ReceiverTickAccess : public GpsTickAccess {
 public:
  // The receiver answered for; none answers as switched off.
  void Bind(GpsReceiverBase* receiver) { receiver_ = receiver; }

  int IsOpen() override { return receiver_ != nullptr ? receiver_->IsActive() : 0; }
  DWORD GetBytesReceived() override { return receiver_ != nullptr ? receiver_->GetBytesReceived() : 0; }
  DWORD GetFixCount() override { return receiver_ != nullptr ? receiver_->GetFixCount() : 0; }
  const GpsTickStatus* GetStatus() override;
  ComPortSettings* GetPortSettings() override;
  void StopReplayAndRecord() override;
  int Reconnect() override { return receiver_ != nullptr ? receiver_->Reconnect() : 0; }
  int SaveSettings() override { return receiver_ != nullptr ? receiver_->SaveSettings() : -1; }
  int Open() override { return receiver_ != nullptr ? receiver_->Open() : -1; }
  DWORD GetCheckedLines() override { return receiver_ != nullptr ? receiver_->GetCheckedLines() : 0; }

 private:
  GpsReceiverBase* receiver_ = nullptr;
  GpsTickStatus status_;
};
