#include "core/ending.h"

#include <csignal>
#include <cstdio>

#include "core/call_site.h"
#include "platform/console.h"

namespace klordeck {

namespace {

AddedSteps steps;
ErrorNumber current_error = 0;
int status = 0;
int signal_to_end_by = 0;

constexpr char kLineBreak[] = "\r\n";
constexpr int kBreakExitStatus = 130;
constexpr int kStartupFailureExitStatus = 255;
// The pause before the key wait: on the PC a count down 200 times from
// 1,000, a moment of about this length.
constexpr int kPromptPauseMilliseconds = 150;

void write_out(const Text& text) { platform::stdout_write(text); }

Text hex4(uint16_t value) {
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04X", unsigned(value));
    return digits;
}

Text location_of(const SourcePlace& where) {
    const CallSite site = service_call_active() ? current_service_call_site() : call_site_of(where);
    return message_text(kMsgIn) + message_text(kMsgModule) + "KLORDECK" + message_text(kMsgAtAddress) +
           hex4(site.segment) + ":" + hex4(site.offset);
}

int exit_status_of(ErrorNumber error) {
    return error < kFirstStartupError ? int(error & 0xFF) : kStartupFailureExitStatus;
}

bool console_prompt_wanted() {
    return current_error != 0 && current_error < kFirstStartupError && !platform::stdin_redirected() &&
           !platform::stdout_redirected();
}

void console_prompt() {
    write_out(kLineBreak);
    write_out(message_text(kMsgHitAnyKey));
    platform::pause_milliseconds(kPromptPauseMilliseconds);
    platform::discard_typeahead();
    platform::wait_for_any_key();
    write_out(kLineBreak);
}

void close_every_file() {
    // A failure while a file is written out is reported like any other; that
    // file has been dropped, so starting again closes the rest.
    for (;;) {
        try {
            if (steps.close_all_files) steps.close_all_files();
            return;
        } catch (const ProgramEnding&) {}
    }
}

}  // namespace

AddedSteps& added_steps() { return steps; }

void raise_error(ErrorNumber error, const SourcePlace& where) {
    current_error = error;
    status = exit_status_of(error);
    signal_to_end_by = 0;
    write_out(kLineBreak);
    write_out(message_text(message_number_of(error)));
    if (error < kFirstStartupError) write_out(location_of(where));
    write_out(kLineBreak);
    throw ProgramEnding{};
}

void end_program(int exit_status) {
    current_error = 0;
    status = exit_status;
    signal_to_end_by = 0;
    throw ProgramEnding{};
}

void break_ending() {
    platform::discard_typeahead();
    current_error = kMsgBreak;
    status = kBreakExitStatus;
    signal_to_end_by = SIGINT;
    write_out(message_text(kMsgBreak));
    throw ProgramEnding{};
}

void command_break_ending() {
    platform::discard_typeahead();
    write_out(message_text(kMsgBreak));
    signal_ending(SIGINT);
}

void signal_ending(int signal_number) {
    // No console prompt: nobody asked the program to wait for a key.
    current_error = 0;
    status = 128 + signal_number;
    signal_to_end_by = signal_number;
    throw ProgramEnding{};
}

int carry_out_ending_steps() {
    close_every_file();
    if (console_prompt_wanted()) {
        try {
            console_prompt();
        } catch (const ProgramEnding&) {
            // A signal during the wait ends the wait; its status stands.
        }
    }
    if (steps.screen_restore) {
        try {
            steps.screen_restore();
        } catch (const ProgramEnding&) {
            // A signal while the cursor's place is read: the restore stops
            // there, the ending goes on, and the signal's status stands.
        }
    }
    platform::reset_terminal_mode();  // which writes out what waits for standard output first
    return status;
}

ErrorNumber current_error_number() { return current_error; }
int exit_status() { return status; }
int ending_signal() { return signal_to_end_by; }

}  // namespace klordeck
