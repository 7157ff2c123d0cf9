/*
 * Reads and sets a terminal's rate through the TCGETS2 and TCSETS2 ioctls; a set starts from the
 * current settings, so the other modes survive.
 */
#include "platform/os/serial_rate.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

const std::uint32_t kTerminalOtherRate = BOTHER;

bool SetTerminalRate(int fd, std::uint32_t rate) {
  if (rate == 0) {
    errno = EINVAL;
    return false;
  }
  struct termios2 t;
  if (::ioctl(fd, TCGETS2, &t) != 0) return false;
  // The input rate follows the output rate (no separate input speed code).
  t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  // With BOTHER the kernel takes the numeric rate from c_ospeed.
  t.c_cflag |= BOTHER;
  t.c_ospeed = rate;
  t.c_ispeed = rate;
  return ::ioctl(fd, TCSETS2, &t) == 0;
}

bool GetTerminalRate(int fd, std::uint32_t* rate) {
  struct termios2 t;
  if (::ioctl(fd, TCGETS2, &t) != 0) return false;
  *rate = t.c_ospeed;
  return true;
}
