// The run-time error numbers and the message table the report is made from.
#pragma once

#include <cstdint>

#include "core/text.h"

namespace klordeck {

using ErrorNumber = uint16_t;

// Ordinary errors (1 to 255): reported with their text and location.
constexpr ErrorNumber kIllegalFunctionCall = 5;
constexpr ErrorNumber kOutOfMemory = 7;
constexpr ErrorNumber kOutOfStringSpace = 14;
constexpr ErrorNumber kDeviceFault = 25;
constexpr ErrorNumber kOutOfPaper = 27;
constexpr ErrorNumber kBadFileNameOrNumber = 52;
constexpr ErrorNumber kFileNotFound = 53;
constexpr ErrorNumber kBadFileMode = 54;
constexpr ErrorNumber kFileAlreadyOpen = 55;
constexpr ErrorNumber kDeviceIOError = 57;
constexpr ErrorNumber kDiskFull = 61;
constexpr ErrorNumber kInputPastEndOfFile = 62;
constexpr ErrorNumber kBadFileName = 64;
constexpr ErrorNumber kTooManyFiles = 67;
constexpr ErrorNumber kDeviceUnavailable = 68;
constexpr ErrorNumber kPermissionDenied = 70;
constexpr ErrorNumber kDiskNotReady = 71;
constexpr ErrorNumber kDiskMediaError = 72;
constexpr ErrorNumber kPathFileAccessError = 75;
constexpr ErrorNumber kPathNotFound = 76;

// Start-up and memory errors: reported with their text only.
constexpr ErrorNumber kFirstStartupError = 0x9800;
constexpr ErrorNumber kRequiresDos210 = 0x9800;

// Texts the report, the prompts and the break ending are built from.
constexpr uint16_t kMsgHitAnyKey = 0x8007;
constexpr uint16_t kMsgIn = 0x8008;
constexpr uint16_t kMsgModule = 0x800B;
constexpr uint16_t kMsgAtAddress = 0x800C;
constexpr uint16_t kMsgBreak = 0x800D;
constexpr uint16_t kMsgUnprintableError = 0x10FF;

// The text stored under a message number; "Unprintable error" for a number
// the table does not hold.
Text message_text(uint16_t message_number);

// The message number of an error number: 1000h + n for ordinary errors.
uint16_t message_number_of(ErrorNumber error);

}  // namespace klordeck
