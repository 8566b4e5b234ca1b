#!/usr/bin/env bash
# Runs every command line the documents show in a marked block and compares the output shown.
#
#   run-doc-commands.sh BIN_DIR SOURCE_DIR DOCUMENT...
#
# Marked blocks:
#   Markdown   a fence opened by ```console and closed by ```
#   HTML       <pre class="command"> ... </pre> (tags are dropped, &lt; &gt; &amp; &quot; read)
#   man page   a comment line `.\" commands` followed by .nf ... .fi (\- reads as -)
# In a block, a line beginning "$ " is a command (a trailing backslash continues it on the next
# line); the lines up to the next command are its output as shown. A command without lines
# below it is run and its exit status checked, its output not compared. A command ending in
# "# exits N" must exit with N, any other with 0. In the shown output "…" stands for any text,
# on a line of its own for one or more whole lines.
#
# Each block runs in a fresh folder holding a copy of examples/, with build/bin leading to
# BIN_DIR and BIN_DIR first on the PATH, so that "build/bin/dalcor-cli" and "dalcor-cli" are both
# the built program; /usr/share/doc/dalcor/examples/ reads as examples/. Output is standard
# output and standard error together, a carriage return before a line end not compared.
#
# A line outside the marked blocks that begins with a dalcor-cli command is syntax and must show
# a placeholder in capitals (FILE.qv, OUT.pdf) or a choice of options ("--help | --version"); one
# without either is an example that nobody runs, and fails the test.
set -uo pipefail

bin_dir=$1
source_dir=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export PATH="$bin_dir:$PATH"

failures=0
commands=0

fail() {
    echo "FAIL $1" >&2
    failures=$((failures + 1))
}

# Writes the blocks of one document as records: "B <line>" starts a block, "C <line> <text>" a
# command line, "O <text>" an output line, "U <line> <text>" an unmarked example.
extract() {
    awk -v kind="$2" '
    function unhtml(s) {
        gsub(/<[^>]*>/, "", s)
        gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&amp;/, "\\&", s)
        return s
    }
    function unman(s) { gsub(/\\-/, "-", s); gsub(/\\e/, "\\", s); return s }
    function line_of_block(s) {
        if (s ~ /^\$ /) { print "C " NR " " substr(s, 3) } else { print "O " s }
    }
    function unmarked(s) {
        if (s ~ /^[ \t]*(\$ )?(build\/bin\/)?dalcor-cli( |$)/ && s !~ /[A-Z][A-Z]/ && s !~ /\| --/) {
            print "U " NR " " s
        }
    }
    kind == "md" {
        if (!inblock && !infence && /^```console[ \t]*$/) { inblock = 1; print "B " NR; next }
        if (/^```/) { if (inblock) inblock = 0; else infence = !infence; next }
        if (inblock) { line_of_block($0) } else if (infence) { unmarked($0) }
        next
    }
    kind == "html" {
        s = $0
        if (!inblock && s ~ /<pre class="command">/) {
            inblock = 1; print "B " NR
            sub(/.*<pre class="command">/, "", s)
            if (s == "") next
        }
        if (inblock) {
            done = (s ~ /<\/pre>/)
            sub(/<\/pre>.*/, "", s)
            if (!(done && s == "")) line_of_block(unhtml(s))
            if (done) inblock = 0
        } else {
            if (s ~ /<pre[ >]/) inpre = 1
            if (inpre) unmarked(unhtml(s))
            if (s ~ /<\/pre>/) inpre = 0
        }
        next
    }
    kind == "man" {
        if (!inblock && /^\.\\" commands/) { armed = 1; next }
        if (armed && /^\.nf/) { armed = 0; inblock = 1; print "B " NR; next }
        if (/^\.nf/) { innf = 1; next }
        if (/^\.fi/) { inblock = 0; innf = 0; next }
        if (inblock) { line_of_block(unman($0)) } else if (innf) { unmarked(unman($0)) }
        next
    }' "$1"
}

# The shown output as a bash pattern: every character literal except "…".
pattern_of() {
    local text=$1 out="" part
    while [[ $text == *…* ]]; do
        part=${text%%…*}
        out+=$(printf '%s' "$part" | sed 's/[][\\*?]/\\&/g')"*"
        text=${text#*…}
    done
    out+=$(printf '%s' "$text" | sed 's/[][\\*?]/\\&/g')
    printf '%s' "$out"
}

block_dir=""
run_command() {
    local where=$1 command=$2 expected=$3 has_output=$4
    local status=0 want=0 output pattern
    while [[ $expected == *$'\n' ]]; do expected=${expected%$'\n'}; done
    [[ -z $expected ]] && has_output=0
    [[ $command =~ \#\ exits\ ([0-9]+)[[:space:]]*$ ]] && want=${BASH_REMATCH[1]}
    command=${command//\/usr\/share\/doc\/dalcor\/examples\//examples/}
    commands=$((commands + 1))
    output=$(cd "$block_dir" && bash -c "$command" 2>&1 </dev/null) || status=$?
    output=${output//$'\r\n'/$'\n'}
    output=${output%$'\r'}
    if [[ $status -ne $want ]]; then
        fail "$where: exit status $status, not $want: $command"
        printf '%s\n' "$output" | head -20 >&2
        return
    fi
    if [[ $has_output -eq 1 ]]; then
        pattern=$(pattern_of "$expected")
        # shellcheck disable=SC2053 # the right side is a pattern
        if [[ $output != $pattern ]]; then
            fail "$where: the output differs from the one shown: $command"
            diff <(printf '%s\n' "$expected") <(printf '%s\n' "$output") | head -30 >&2
        fi
    fi
}

for document in "$@"; do
    case $document in
        *.md) kind=md ;;
        *.html) kind=html ;;
        *.[0-9]) kind=man ;;
        *) echo "no rule for $document" >&2; exit 2 ;;
    esac
    name=${document#"$source_dir"/}
    command="" where="" expected="" has_output=0 continued=0
    flush() {
        [[ -n $command ]] && run_command "$where" "$command" "$expected" "$has_output"
        command="" expected="" has_output=0 continued=0
    }
    while IFS= read -r record; do
        tag=${record%% *}
        rest=${record#* }
        case $tag in
            B)
                flush
                block_dir=$(mktemp -d "$work/block.XXXX")
                cp -r "$source_dir/examples" "$block_dir/"
                mkdir -p "$block_dir/build"
                ln -s "$bin_dir" "$block_dir/build/bin"
                ;;
            C)
                flush
                where="$name:${rest%% *}"
                command=${rest#* }
                [[ $command == *\\ ]] && continued=1
                ;;
            O)
                if [[ $continued -eq 1 ]]; then
                    command+=$'\n'$rest
                    [[ $rest == *\\ ]] || continued=0
                elif [[ -n $command ]]; then
                    if [[ $has_output -eq 1 ]]; then expected+=$'\n'; fi
                    expected+=$rest
                    has_output=1
                fi
                ;;
            U)
                fail "$name:${rest%% *}: a command outside a marked block with no placeholder: ${rest#* }"
                ;;
        esac
    done < <(extract "$document" "$kind")
    flush
done

echo "$commands commands run, $failures failures"
if [[ $commands -eq 0 ]]; then
    echo "no marked command found" >&2
    exit 1
fi
[[ $failures -eq 0 ]]
