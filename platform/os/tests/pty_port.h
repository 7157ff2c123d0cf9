// A pseudo-terminal pair standing in for a serial receiver, shared by the
// tests of the serial ports and of their users.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/os/serial_rate.h"

namespace ostest {

// A pseudo-terminal pair whose slave is serial port COM<n>. The terminal
// settings of the slave are read through the master.
class PtyPort {
 public:
  explicit PtyPort(int n) : var_("FWR_COM" + std::to_string(n)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = ptsname(master_);
    setenv(var_.c_str(), slave_.c_str(), 1);
  }
  ~PtyPort() {
    unsetenv(var_.c_str());
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return master_ >= 0 && !slave_.empty(); }
  int master() const { return master_; }

  termios Attributes() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
  }
  void SetAttributes(const termios& t) const { ASSERT_EQ(tcsetattr(master_, TCSANOW, &t), 0); }
  // The rate of the line in bits per second, as the kernel holds it.
  std::uint32_t Rate() const {
    std::uint32_t rate = 0;
    EXPECT_TRUE(GetTerminalRate(master_, &rate));
    return rate;
  }

  // Bytes the port wrote, waiting a little for them.
  std::string Received(std::size_t n) const {
    std::string out;
    while (out.size() < n) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      char buf[64];
      ssize_t r = read(master_, buf, sizeof buf);
      if (r <= 0) break;
      out.append(buf, static_cast<std::size_t>(r));
    }
    return out;
  }

  // Writes all the bytes, waiting while the line's buffer is full.
  void Send(const std::string& bytes) const {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      ssize_t w = write(master_, bytes.data() + sent, bytes.size() - sent);
      ASSERT_GT(w, 0);
      sent += static_cast<std::size_t>(w);
    }
  }

 private:
  std::string var_;
  int master_ = -1;
  std::string slave_;
};

}  // namespace ostest
