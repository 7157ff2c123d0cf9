// The sound calls: playing a WAV file or a WAV image in memory
// (sndPlaySoundW) and recording from a wave-input device (waveIn*).
//
// Sounds go to the SDL audio device when the display asks for one and it can
// be opened; otherwise (headless display, no device, FWR_AUDIO=null) to a
// null sink that plays them for their length on the clock and never fails.
// Every sound started is written to the sound log (platform/audio/sound_host.h).
// The input device reads the WAV file FWR_MIC, or gives silence, or (under
// the SDL display, without FWR_MIC) records from SDL's capture devices.
#pragma once

#include <cstdint>

#include "platform/text/wintypes.h"

using DWORD_PTR = std::uintptr_t;
using MMRESULT = UINT;
using MMVERSION = UINT;
using HWAVEIN = struct HWAVEIN__*;
using LPHWAVEIN = HWAVEIN*;

// ---------------------------------------------------------------------------
// Results

#define MMSYSERR_NOERROR 0u
#define MMSYSERR_ERROR 1u
#define MMSYSERR_BADDEVICEID 2u
#define MMSYSERR_NOTENABLED 3u
#define MMSYSERR_ALLOCATED 4u
#define MMSYSERR_INVALHANDLE 5u
#define MMSYSERR_NODRIVER 6u
#define MMSYSERR_NOMEM 7u
#define MMSYSERR_NOTSUPPORTED 8u
#define MMSYSERR_INVALFLAG 10u
#define MMSYSERR_INVALPARAM 11u
#define WAVERR_BADFORMAT 32u
#define WAVERR_STILLPLAYING 33u
#define WAVERR_UNPREPARED 34u

// ---------------------------------------------------------------------------
// Playing sounds

#define SND_SYNC 0x0000u       // returns when the sound has ended
#define SND_ASYNC 0x0001u      // returns at once
#define SND_NODEFAULT 0x0002u  // no default sound when the sound cannot be played
#define SND_MEMORY 0x0004u     // the argument points at a WAV image in memory
#define SND_LOOP 0x0008u       // repeats until stopped (with SND_ASYNC only)
#define SND_NOSTOP 0x0010u     // fails instead of stopping a sound that plays
#define SND_NOWAIT 0x2000u     // fails instead of waiting for a busy device

// Plays the WAV file at the system path, or with SND_MEMORY the RIFF WAVE
// image at the pointer, and stops the sound playing before. A null sound
// stops the sound playing (TRUE). TRUE when the sound started (SND_SYNC: and
// ended); FALSE for a file that cannot be read, an image that is not PCM
// WAVE, SND_LOOP without SND_ASYNC, or SND_NOSTOP while a sound plays. There
// is no default sound: a sound that cannot be played plays nothing whatever
// SND_NODEFAULT says.
//
// An image in memory carries no length beside its header: its reads stay
// within 8 + its RIFF size and, when it lies in a view from MapViewOfFile,
// within that view. The samples are copied: the image may go away at once.
BOOL sndPlaySoundW(LPCWSTR sound, UINT flags);
#define sndPlaySound sndPlaySoundW

// The output devices: one, whatever is behind it (the null sink counts).
UINT waveOutGetNumDevs();

// ---------------------------------------------------------------------------
// Recording

#define WAVE_FORMAT_PCM 1u
#define WAVE_MAPPER 0xFFFFFFFFu

#pragma pack(push, 1)
// The format record, as it also stands in WAV files (18 bytes).
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);
using LPWAVEFORMATEX = WAVEFORMATEX*;
using LPCWAVEFORMATEX = const WAVEFORMATEX*;

// A buffer handed to the device.
struct WAVEHDR {
  LPSTR lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  WAVEHDR* lpNext;
  DWORD_PTR reserved;
};
using PWAVEHDR = WAVEHDR*;
using LPWAVEHDR = WAVEHDR*;

#define WHDR_DONE 0x00000001u      // the device has returned it
#define WHDR_PREPARED 0x00000002u  // waveInPrepareHeader has run on it
#define WHDR_INQUEUE 0x00000010u   // the device holds it

// Formats in the capabilities: rate (11, 22, 44 kHz), mono or stereo, 8 or
// 16 bits.
#define WAVE_INVALIDFORMAT 0x00000000u
#define WAVE_FORMAT_1M08 0x00000001u
#define WAVE_FORMAT_1S08 0x00000002u
#define WAVE_FORMAT_1M16 0x00000004u
#define WAVE_FORMAT_1S16 0x00000008u
#define WAVE_FORMAT_2M08 0x00000010u
#define WAVE_FORMAT_2S08 0x00000020u
#define WAVE_FORMAT_2M16 0x00000040u
#define WAVE_FORMAT_2S16 0x00000080u
#define WAVE_FORMAT_4M08 0x00000100u
#define WAVE_FORMAT_4S08 0x00000200u
#define WAVE_FORMAT_4M16 0x00000400u
#define WAVE_FORMAT_4S16 0x00000800u

#define MAXPNAMELEN 32
struct WAVEINCAPSW {
  WORD wMid;
  WORD wPid;
  MMVERSION vDriverVersion;
  WCHAR szPname[MAXPNAMELEN];
  DWORD dwFormats;
  WORD wChannels;
  WORD wReserved1;
};
using LPWAVEINCAPSW = WAVEINCAPSW*;
#define WAVEINCAPS WAVEINCAPSW

// waveInOpen flags: how the device tells about its buffers, and a query that
// only checks the format.
#define CALLBACK_TYPEMASK 0x00070000u
#define CALLBACK_NULL 0x00000000u
#define CALLBACK_WINDOW 0x00010000u
#define WAVE_FORMAT_QUERY 0x00000001u

// Posted to the callback window: wParam the HWAVEIN, lParam the WAVEHDR
// (MM_WIM_DATA) or 0.
#define MM_WIM_OPEN 0x3BEu
#define MM_WIM_CLOSE 0x3BFu
#define MM_WIM_DATA 0x3C0u

// The input devices: always at least one (FWR_MIC, silence or SDL capture).
UINT waveInGetNumDevs();
// The device's name, its formats (all twelve bits: any PCM format is
// converted) and 2 channels; copies at most size bytes.
MMRESULT waveInGetDevCapsW(UINT device, LPWAVEINCAPSW caps, UINT size);
#define waveInGetDevCaps waveInGetDevCapsW

// Opens the device (WAVE_MAPPER: the first) for PCM in the format: 1 or 2
// channels, 8 or 16 bits, 1000 to 192000 samples a second, block align and
// average bytes per second as PCM has them (else WAVERR_BADFORMAT). With
// CALLBACK_WINDOW the window gets MM_WIM_OPEN now, MM_WIM_DATA for each
// buffer returned and MM_WIM_CLOSE at the close. A device is opened once at
// a time (MMSYSERR_ALLOCATED). Buffers are filled as the clock runs: at real
// speed, or at the headless display's virtual clock.
MMRESULT waveInOpen(LPHWAVEIN handle, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback, DWORD_PTR instance,
                    DWORD flags);
// Marks a buffer as ready for the device (again: no effect).
MMRESULT waveInPrepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size);
// WAVERR_STILLPLAYING while the device holds the buffer.
MMRESULT waveInUnprepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size);
// Queues a prepared buffer (WAVERR_UNPREPARED otherwise); its count of
// recorded bytes starts at 0.
MMRESULT waveInAddBuffer(HWAVEIN handle, LPWAVEHDR header, UINT size);
MMRESULT waveInStart(HWAVEIN handle);
// Stops filling; the buffer being filled, when it holds anything, is
// returned; the others stay queued.
MMRESULT waveInStop(HWAVEIN handle);
// Stops filling and returns every queued buffer (each with the bytes it got);
// the next start records from the beginning.
MMRESULT waveInReset(HWAVEIN handle);
// WAVERR_STILLPLAYING while buffers are queued.
MMRESULT waveInClose(HWAVEIN handle);
