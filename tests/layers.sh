#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The folders of src/ are layers that depend one way: a file may include from its own layer and
# from the layers below it, never from one above. Fails, naming each offending line, otherwise.
#   layers.sh <src-dir>
set -eu
src=${1:?usage: layers.sh <src-dir>}

# From the bottom up. A file outside these folders (src/main.cpp) stands above them all.
layers="toolkit look assets viewer stages lesson"

rank() { # rank FOLDER: the folder's place in the order, from 1; 0 when it is no layer
    n=1
    for l in $layers; do
        [ "$l" = "$1" ] && { echo $n; return; }
        n=$((n + 1))
    done
    echo 0
}

top=$(($(echo $layers | wc -w) + 1))
status=0
for dir in "$src"/*/; do
    [ -d "$dir" ] || continue
    [ "$(rank "$(basename "$dir")")" -ne 0 ] ||
        { echo "$dir: a folder that is in no layer"; status=1; }
done
for file in $(find "$src" -name '*.cpp' -o -name '*.h' | sort); do
    rel=${file#"$src"/}
    case $rel in
    */*) own=$(rank "${rel%%/*}") ;;
    *) own=$top ;;
    esac
    # Only the project's own includes name a folder: "folder/file.h".
    wrong=$(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*/' "$file" |
        while IFS= read -r line; do
            target=$(echo "$line" | sed 's/.*"\([^"/]*\)\/.*/\1/')
            r=$(rank "$target")
            if [ "$r" -eq 0 ] || [ "$r" -gt "$own" ]; then
                echo "$rel:$line: includes from $target, which is not below ${rel%%/*}"
            fi
        done)
    [ -z "$wrong" ] || { echo "$wrong"; status=1; }
done
exit $status
