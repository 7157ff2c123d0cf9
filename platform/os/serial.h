// Serial ports.
//
// CreateFileW("COM<n>:") and CreateFileW("COM<n>") open serial port n (case
// ignored) on a device path: the environment variable FWR_COM<n> when it is
// set, else /dev/ttyS<n-1>. COM0 has no default device: it opens only when
// FWR_COM0 names one. A port is opened exclusively: a second open in this
// process is refused, other processes are kept out with TIOCEXCL and an
// exclusive lock; a busy port gives ERROR_ACCESS_DENIED, a missing device
// ERROR_FILE_NOT_FOUND. The line is set up raw (no echo, no translation).
//
// The device control block maps onto termios: the baud rate (any rate above
// 0; rates without a termios speed constant, such as 14400 or 250000, go to
// the device in bits per second; a device that refuses a rate, or a rate of 0,
// fails SetCommState with ERROR_INVALID_PARAMETER), parity none, odd, even,
// mark and space (mark and space through CMSPAR), data bits 5 to 8 (4, which
// termios lacks, is applied as 5 and reported back as 4), stop bits one or two
// (one and a half is applied as two), fOutxCtsFlow as RTS/CTS flow control,
// fOutX and fInX as XON/XOFF control, fDtrControl and fRtsControl as the modem
// lines where the device has them. Input parity is never checked: a byte with
// a parity error arrives as received, as with fErrorChar off. fParity and the
// other flags are kept as set, and GetCommState gives back the block that
// SetCommState took.
//
// Time-outs work as on the platform: all zero waits until every byte asked
// for has arrived; ReadIntervalTimeout MAXDWORD with both read totals 0
// returns at once with what has arrived; MAXDWORD, MAXDWORD and a constant
// returns as soon as one byte is there, waiting at most the constant; other
// values give a total limit of multiplier x bytes + constant and a limit
// between two bytes. A timed-out read or write succeeds with the bytes done.
// CloseHandle of a port ends a read or write that waits on it, which then
// fails with ERROR_OPERATION_ABORTED.
#pragma once

#include "platform/text/wintypes.h"

#ifndef MAXDWORD
#define MAXDWORD 0xFFFFFFFFu
#endif

#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2
#define MARKPARITY 3
#define SPACEPARITY 4

#define ONESTOPBIT 0
#define ONE5STOPBITS 1
#define TWOSTOPBITS 2

#define DTR_CONTROL_DISABLE 0
#define DTR_CONTROL_ENABLE 1
#define DTR_CONTROL_HANDSHAKE 2

#define RTS_CONTROL_DISABLE 0
#define RTS_CONTROL_ENABLE 1
#define RTS_CONTROL_HANDSHAKE 2
#define RTS_CONTROL_TOGGLE 3

#define CBR_110 110
#define CBR_300 300
#define CBR_600 600
#define CBR_1200 1200
#define CBR_2400 2400
#define CBR_4800 4800
#define CBR_9600 9600
#define CBR_14400 14400
#define CBR_19200 19200
#define CBR_38400 38400
#define CBR_57600 57600
#define CBR_115200 115200

// PurgeComm.
#define PURGE_TXABORT 0x0001u
#define PURGE_RXABORT 0x0002u
#define PURGE_TXCLEAR 0x0004u
#define PURGE_RXCLEAR 0x0008u

struct DCB {
  DWORD DCBlength;
  DWORD BaudRate;
  DWORD fBinary : 1;
  DWORD fParity : 1;
  DWORD fOutxCtsFlow : 1;
  DWORD fOutxDsrFlow : 1;
  DWORD fDtrControl : 2;
  DWORD fDsrSensitivity : 1;
  DWORD fTXContinueOnXoff : 1;
  DWORD fOutX : 1;
  DWORD fInX : 1;
  DWORD fErrorChar : 1;
  DWORD fNull : 1;
  DWORD fRtsControl : 2;
  DWORD fAbortOnError : 1;
  DWORD fDummy2 : 17;
  WORD wReserved;
  WORD XonLim;
  WORD XoffLim;
  BYTE ByteSize;
  BYTE Parity;
  BYTE StopBits;
  char XonChar;
  char XoffChar;
  char ErrorChar;
  char EofChar;
  char EvtChar;
  WORD wReserved1;
};

struct COMMTIMEOUTS {
  DWORD ReadIntervalTimeout;
  DWORD ReadTotalTimeoutMultiplier;
  DWORD ReadTotalTimeoutConstant;
  DWORD WriteTotalTimeoutMultiplier;
  DWORD WriteTotalTimeoutConstant;
};

BOOL GetCommState(HANDLE port, DCB* dcb);
BOOL SetCommState(HANDLE port, const DCB* dcb);
BOOL GetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts);
BOOL SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts);

// Throws away bytes received (PURGE_RXCLEAR) or not yet sent (PURGE_TXCLEAR).
BOOL PurgeComm(HANDLE port, DWORD flags);
