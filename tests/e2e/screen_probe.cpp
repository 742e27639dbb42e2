// A test-only program for the screen at a real terminal: it starts as the
// program does (terminal opened, screen set up, break checking off), runs one
// print statement for each argument and ends through the ending steps.
//
// An argument is its items separated by '|', with \xHH for any byte; a ';' at
// its end leaves out the line break. "--wait FILE" waits until FILE exists,
// so a test can look at the terminal while the program runs. "--line-entry
// TEXT" echoes TEXT through line entry's primitives and shows the cursor in
// the insert shape. "--show-typeahead" prints the keys queued so far in hex.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/ending.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/signals.h"
#include "platform/terminal_keyboard.h"
#include "program/main_routine.h"
#include "services/screen.h"
#include "services/text_file.h"

namespace {

using klordeck::Text;

Text decoded(const std::string& text) {
    Text bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            bytes += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

void print_statement(std::string argument) {
    const bool line_break = argument.empty() || argument.back() != ';';
    if (!line_break) argument.pop_back();
    std::vector<Text> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = argument.find('|', start);
        items.push_back(decoded(argument.substr(start, bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // print_items takes its items as a list written out, as the modes do.
    switch (items.size()) {
        case 1: klordeck::print_items(klordeck::kScreen, {items[0]}, line_break); break;
        case 2: klordeck::print_items(klordeck::kScreen, {items[0], items[1]}, line_break); break;
        default: klordeck::print_items(klordeck::kScreen, {items[0], items[1], items[2]}, line_break); break;
    }
}

void wait_for(const std::string& file) {
    while (!std::filesystem::exists(file)) {
        platform::check_termination();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void line_entry_echo(const Text& text) {
    for (const char c : text) klordeck::screen_put_glyph((unsigned char)c);
    klordeck::screen_show_cursor(klordeck::CursorShape::insert);
    klordeck::screen_flush();
}

void show_typeahead() {
    // The terminal is asked where the cursor stands when something is first
    // drawn: after that, the keys typed before it wait in the queue.
    klordeck::print_items(klordeck::kScreen, {""}, false);
    static const char kHex[] = "0123456789abcdef";
    Text hex = "QUEUE:";
    for (const unsigned char byte : platform::user_terminal_input().queue()) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    klordeck::print_items(klordeck::kScreen, {hex}, true);
}

}  // namespace

int main(int argc, char** argv) {
    platform::HostProcess process(std::vector<std::string>(argv + 1, argv + argc));
    return klordeck::run_with_startup(klordeck::host_machine(process), [&] {
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            if (argument == "--wait" && i + 1 < argc) wait_for(argv[++i]);
            else if (argument == "--line-entry" && i + 1 < argc) line_entry_echo(decoded(argv[++i]));
            else if (argument == "--show-typeahead") show_typeahead();
            else print_statement(argument);
        }
    });
}
