#!/bin/sh
# collect.sh: written by the Extended Wizard of tabulix (tabassist).
# Run it again whenever new protocols have come; cron can run it at set times.
#
# Copies every protocol (LD*.txt) of the source folders into this folder
# under a name of its own: the source's number, '_' and its file name (the
# protocols of one measuring program share their protocol number, and their
# numbered copies would overwrite each other). Converts each copy here with
# tabxml, names its output after it (.xml) and skips a
# protocol converted before (its copy with the same bytes and its output are
# here). At the end tallybook makes the statistics of this folder.

bin='/opt/tabulix/bin/'
target='/data/sammel/'
header_lines=21
converted=0
skipped=0
failed=0

# One protocol: the source's number, the protocol's path.
convert() {
    name="$1_${2##*/}"
    stem="${name%.*}"
    if [ -f "$target$name" ] && [ -f "$target$stem.xml" ] && cmp -s "$2" "$target$name"; then
        skipped=$((skipped + 1))
        return
    fi
    if ! cp "$2" "$target$name"; then
        failed=$((failed + 1))
        return
    fi
    number=$("${bin}tabxml" "$target" "$name" "$header_lines" 0)
    if [ $? -ne 0 ] || [ ! -f "${target}tabxml.xml" ]; then
        echo "not converted: $2" >&2
        failed=$((failed + 1))
        return
    fi
    mv -f "${target}tabxml.xml" "$target$stem.xml"
    # The exporter's numbered copies: the file's own name stands for them.
    rm -f "$target$number.txt" "$target$number.xml"
    converted=$((converted + 1))
}

for file in '/data/KMG 1/'LD*.txt; do
    [ -f "$file" ] && convert 1 "$file"
done
for file in '/data/o'\''brien/'LD*.txt; do
    [ -f "$file" ] && convert 2 "$file"
done

"${bin}tallybook" "$target" >/dev/null
echo "$converted protocols converted, $skipped converted before, $failed failed."
echo "Statistics: ${target}tallybook.htm"
[ "$failed" -eq 0 ]
