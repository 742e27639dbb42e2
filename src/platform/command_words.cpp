// The interpreter's reading of a command line, and the paths it tries for a
// program.
#include "platform/interpreter.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace platform {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_word(char c) { return is_blank(c) || c == '<' || c == '>'; }

}  // namespace

// One pass from left to right: signs need no blanks around them, so "play a>>log" gives the words
// "play" and "a" and an append to "log".
CommandWords split_command_line(std::string_view line) {
    CommandWords command;
    std::size_t i = 0;
    auto take_word = [&] {
        const std::size_t start = i;
        while (i < line.size() && !ends_word(line[i])) ++i;
        return std::string(line.substr(start, i - start));
    };
    while (i < line.size()) {
        const char c = line[i];
        if (is_blank(c)) {
            ++i;
        } else if (c == '<' || c == '>') {
            Redirection::Kind kind = c == '<' ? Redirection::Kind::input : Redirection::Kind::output;
            ++i;
            if (c == '>' && i < line.size() && line[i] == '>') {
                kind = Redirection::Kind::append;
                ++i;
            }
            while (i < line.size() && is_blank(line[i])) ++i;
            std::string file = take_word();
            // No name follows when the line ends or another sign comes first, as in "a > > b"; the
            // scan still goes on and takes the second sign with "b".
            if (file.empty()) command.complete = false;
            else command.redirections.push_back({kind, std::move(file)});
        } else {
            // The character at i is neither blank nor sign here, so the word has at least one
            // character and the loop moves on.
            command.words.push_back(take_word());
        }
    }
    return command;
}

std::vector<std::string> program_candidates(std::string_view name, std::string_view path_value) {
    std::vector<std::string> forms{std::string(name)};
    if (name.empty()) return {};
    if (lower_ascii(name) != name) forms.push_back(lower_ascii(name));
    // A name with a slash is already a path, so the folders are not searched.
    if (name.find('/') != std::string_view::npos) return forms;

    std::vector<std::string> folders;
    std::size_t start = 0;
    for (;;) {
        // Without a further colon, npos is cut to the size, which marks the last folder.
        const std::size_t end = std::min(path_value.find(':', start), path_value.size());
        const std::string_view folder = path_value.substr(start, end - start);
        // An empty part means the current folder: "/a::/b" gives "/a", "." and "/b", and an empty
        // value gives "." alone.
        folders.emplace_back(folder.empty() ? "." : folder);
        if (end == path_value.size()) break;
        start = end + 1;
    }
    std::vector<std::string> candidates;
    // The spelling as typed goes through every folder before the lower-case one: "PLAY" with
    // "/a:/b" gives /a/PLAY, /b/PLAY, /a/play, /b/play.
    for (const std::string& form : forms) {
        for (const std::string& folder : folders) candidates.push_back(folder + "/" + form);
    }
    return candidates;
}

}  // namespace platform
