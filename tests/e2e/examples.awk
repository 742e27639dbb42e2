# Finds the example sessions of a README (Markdown) or a manual page (roff)
# and prints them for doc_examples_test.sh, one line each:
#   B <file>:<line>    a session starts (the block's first line)
#   L <text>           a line of it, as the reader sees it
#   E <file>:<line> <what>   a line the test cannot read
# A session is a block whose first line starts with "$ ": in Markdown a
# fenced block (```) or an indented one (four blanks), in a manual page the
# lines between .EX and .EE, where roff's escapes are turned into the
# characters they show.
# usage: awk -v kind=markdown|man -f examples.awk FILE

function flush(    i, first) {
    first = 0
    while (first < count && lines[first] ~ /^[ \t]*$/) first++
    while (count > first && lines[count - 1] ~ /^[ \t]*$/) count--
    if (count > first && substr(lines[first], 1, 2) == "$ ") {
        print "B " FILENAME ":" (start + first)
        for (i = first; i < count; i++) print "L " lines[i]
    }
    count = 0
}

function add(text) {
    if (count == 0) start = FNR
    lines[count++] = text
}

# The text a roff line shows: the escapes an example needs, and an error
# for any other, so that a new one is added here rather than misread.
function unescape(text,    out, i, c, name) {
    out = ""
    for (i = 1; i <= length(text); i++) {
        c = substr(text, i, 1)
        if (c != "\\") { out = out c; continue }
        c = substr(text, ++i, 1)
        if (c == "e") out = out "\\"
        else if (c == "-") out = out "-"
        else if (c == "&") out = out ""
        else if (c == " ") out = out " "
        else if (c == "f") i++  # a font change: \fB, \fI, \fR, \fP
        else if (c == "(") {
            name = substr(text, i + 1, 2)
            i += 2
            if (name == "aq") out = out "'"
            else if (name == "dq") out = out "\""
            else if (name == "ti") out = out "~"
            else if (name == "ha") out = out "^"
            else if (name == "rs") out = out "\\"
            else { print "E " FILENAME ":" FNR " the escape \\(" name " is not read here"; out = out "?" }
        } else { print "E " FILENAME ":" FNR " the escape \\" c " is not read here"; out = out "?" }
    }
    return out
}

kind == "markdown" && /^```/ {
    if (fenced) flush()
    else count = 0
    fenced = !fenced
    next
}
kind == "markdown" && fenced { add($0); next }
kind == "markdown" && /^(    |\t)/ && (indented || previous_blank) {
    indented = 1
    line = $0
    sub(/^(    |\t)/, "", line)
    add(line)
    next
}
kind == "markdown" && indented && /^[ \t]*$/ { add(""); next }
kind == "markdown" {
    if (indented) flush()
    indented = 0
    previous_blank = ($0 ~ /^[ \t]*$/)
    next
}

kind == "man" && /^\.EX/ { example = 1; count = 0; next }
kind == "man" && /^\.EE/ { if (example) flush(); example = 0; next }
kind == "man" && example && /^\.\\"/ { next }
kind == "man" && example && /^[.']/ { print "E " FILENAME ":" FNR " a request inside an example: " $0; next }
kind == "man" && example { add(unescape($0)); next }

END { if (indented || fenced || example) flush() }
