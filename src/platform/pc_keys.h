// The scan codes of the PC keyboard that the program names: the high byte
// of a keystroke, as the BIOS gives it. An extended key comes with the
// character 00h (F1 is 00h 3Bh); the other keys named here come with their
// character (Enter is 0Dh 1Ch). The scan codes of the character keys are
// the layout's tables in the key decoder.
#pragma once

namespace platform::pc_key {

inline constexpr unsigned char kEsc = 0x01;
inline constexpr unsigned char kBackspace = 0x0E;
inline constexpr unsigned char kTab = 0x0F;  // Shift-Tab too, as an extended key
inline constexpr unsigned char kEnter = 0x1C;
// The 2 key: 00h 03h is Ctrl-2 (Ctrl-Space on a terminal).
inline constexpr unsigned char kCtrl2 = 0x03;
// The grey keypad's Enter and / (with their characters), as the enhanced
// keyboard marks them.
inline constexpr unsigned char kGreyKeypad = 0xE0;

// Alt with a letter: the scan code of the letter's key, in three rows.
inline constexpr unsigned char kAltQ = 0x10, kAltP = 0x19;  // Q W E R T Y U I O P
inline constexpr unsigned char kAltA = 0x1E, kAltL = 0x26;  // A S D F G H J K L
inline constexpr unsigned char kAltZ = 0x2C, kAltM = 0x32;  // Z X C V B N M

// The function keys: F1 to F10 run on from kF1, and so do their Shift,
// Ctrl and Alt forms; F11 and F12 came later and sit apart.
inline constexpr unsigned char kF1 = 0x3B, kF10 = 0x44;
inline constexpr unsigned char kShiftF1 = 0x54, kCtrlF1 = 0x5E, kAltF1 = 0x68, kAltF10 = 0x71;
inline constexpr unsigned char kF11 = 0x85, kF12 = 0x86;
inline constexpr unsigned char kShiftF11 = 0x87, kCtrlF11 = 0x89, kAltF11 = 0x8B, kAltF12 = 0x8C;

// The cursor keys (the keypad's with Num Lock off: 7 is Home, 5 has a code
// of its own).
inline constexpr unsigned char kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kKeypad5 = 0x4C, kRight = 0x4D,
                               kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
// The keypad's *, - and + (with their characters).
inline constexpr unsigned char kKeypadStar = 0x37, kKeypadMinus = 0x4A, kKeypadPlus = 0x4E;
inline constexpr unsigned char kCtrlPrintScreen = 0x72;
inline constexpr unsigned char kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlEnd = 0x75, kCtrlPgDn = 0x76, kCtrlHome = 0x77;
// Alt with the top row: 1 to 9 run on from kAlt1, then 0, - and =.
inline constexpr unsigned char kAlt1 = 0x78, kAlt0 = 0x81, kAltMinus = 0x82, kAltEquals = 0x83;
inline constexpr unsigned char kCtrlPgUp = 0x84;
inline constexpr unsigned char kCtrlUp = 0x8D, kCtrlDown = 0x91, kCtrlIns = 0x92, kCtrlDel = 0x93;
inline constexpr unsigned char kAltHome = 0x97, kAltUp = 0x98, kAltPgUp = 0x99, kAltLeft = 0x9B, kAltRight = 0x9D,
                               kAltEnd = 0x9F, kAltDown = 0xA0, kAltPgDn = 0xA1, kAltIns = 0xA2, kAltDel = 0xA3;

}  // namespace platform::pc_key
