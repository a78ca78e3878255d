// The console's video services, as the display frame calls them: read and
// set the screen mode with the 34-byte mode record, and map the 64 KiB
// graphics window at physical address 0xA0000.
//
// On this platform the "screen" is a 64 KiB block of ordinary memory. Which
// device shows it (a window, the terminal, or PNG snapshots) is chosen by the
// environment variable QUILLMARK_SCREEN when a graphics mode is set; the text
// mode found at start is what setting the saved mode record gives back.
#pragma once

#include <cstdint>

using APIRET16 = uint16_t;

// The mode record. Packed as on the console: 34 bytes, no padding.
#pragma pack(push, 2)
struct VIOMODEINFO {
  uint16_t cb;       // length of the record in bytes (34 for the whole record)
  uint8_t fbType;    // VGMT_ bits
  uint8_t color;     // colour bits per pixel: 4 for 16 colours, 8 for 256
  uint16_t col;      // text columns
  uint16_t row;      // text rows
  uint16_t hres;     // pixels per line
  uint16_t vres;     // lines
  uint8_t fmt_ID;
  uint8_t attrib;
  uint32_t buf_addr;
  uint32_t buf_length;
  uint32_t full_length;
  uint32_t partial_length;
  uint32_t ext_data_addr;
};
#pragma pack(pop)
static_assert(sizeof(VIOMODEINFO) == 34, "the mode record is 34 bytes");

// The physical-buffer request. The console hands back a selector that the
// C runtime turns into a flat pointer; here the flat address comes back
// directly in `window`.
struct VIOPHYSBUF {
  uint32_t pBuf;    // physical address asked for (0xA0000 for the graphics window)
  uint32_t cb;      // length asked for
  uint8_t* window;  // out: flat address of the mapped bytes
};

enum : uint8_t {
  VGMT_OTHER = 0x01,     // not a monochrome adapter mode
  VGMT_GRAPHICS = 0x02,  // graphics, not text
  VGMT_DISABLEBURST = 0x04,
};

// Result codes of the video services (0 is success).
enum : APIRET16 {
  ERROR_VIO_MODE = 355,            // mode not supported, or no device can show it
  ERROR_VIO_INVALID_PARMS = 421,   // a null record, or a buffer outside the graphics window
  ERROR_VIO_INVALID_HANDLE = 436,  // video handle other than 0
  ERROR_VIO_INVALID_LENGTH = 438,  // record length too short
};

constexpr uint32_t VgaWindowAddress = 0xA0000;
constexpr uint32_t VgaWindowSize = 65536;

// Copies the current mode into *mode: as many bytes as mode->cb asks for
// (at most 34); cb then holds the number copied.
APIRET16 VioGetMode(VIOMODEINFO* mode, uint16_t handle);
// Sets the mode. Graphics records are accepted for 640 x 480 with color 4
// (shown as 1 bit a pixel) and 320 x 200 with color 8 (a byte a pixel); any
// text record gives the text console back. Setting a graphics mode opens the
// display device and clears the screen memory; setting a text mode shows the
// last picture once more and closes the device.
APIRET16 VioSetMode(VIOMODEINFO* mode, uint16_t handle);
// Maps [pBuf, pBuf + cb) of the graphics window.
APIRET16 VioGetPhysBuf(VIOPHYSBUF* buffer, uint16_t reserved);
