/*
 * Turns error and message numbers into text: message_number_of maps an error to its message
 * number, and message_text looks that number up in one constant table.
 */
#include "core/messages.h"

namespace klordeck {

namespace {

struct Message {
    uint16_t number;
    const char* text;
};

constexpr Message kMessages[] = {
    {0x1005, "Illegal function call"},
    {0x1007, "Out of memory"},
    {0x100E, "Out of string space"},
    {0x1019, "Device fault"},
    {0x101B, "Out of paper"},
    {0x1034, "Bad file name or number"},
    {0x1035, "File not found"},
    {0x1036, "Bad file mode"},
    {0x1037, "File already open"},
    {0x1039, "Device I/O error"},
    {0x103D, "Disk full"},
    {0x103E, "Input past end of file"},
    {0x1040, "Bad file name"},
    {0x1043, "Too many files"},
    {0x1044, "Device unavailable"},
    {0x1046, "Permission denied"},
    {0x1047, "Disk not ready"},
    {0x1048, "Disk-media error"},
    {0x104B, "Path/File access error"},
    {0x104C, "Path not found"},
    {0x10FF, "Unprintable error"},
    {0x8007, "Hit any key to return to system"},
    {0x8008, " in "},
    {0x800B, "module "},
    {0x800C, " at address "},
    {0x800D, "*Break*"},
    {0x9800, "Requires DOS 2.10 or later"},
};

}  // namespace

Text message_text(uint16_t message_number) {
    for (const Message& message : kMessages)
        if (message.number == message_number) return message.text;
    // Looks up the fallback by calling itself, so the table must keep its 0x10FF row: without it
    // an unknown number would recurse without end.
    return message_text(kMsgUnprintableError);
}

// Error 53 gives 0x1035, "File not found"; 0x9800 is already a message number and passes
// unchanged.
uint16_t message_number_of(ErrorNumber error) { return error < 256 ? uint16_t(0x1000 + error) : error; }

}  // namespace klordeck
