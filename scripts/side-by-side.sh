# Sourced by the scripts that set an older commit beside the current tree
# (bench-compare.sh, compare-outputs.sh). With `tree` the tree's top folder
# and `base` the commit, side_by_side PREFIX makes the work folder `work`
# (removed on exit, with the commit's worktree `work/base-src`), and
# build_both "CMAKE OPTIONS" TARGET... builds the targets of both sides in
# release form, at once, into work/base and work/tree.

side_by_side() { # prefix of the work folder's name
    work=$(mktemp -d "/tmp/$1.XXXXXX")
    trap side_by_side_cleanup EXIT INT TERM
    git -C "$tree" worktree add --detach "$work/base-src" "$base" >/dev/null 2>&1
}

side_by_side_cleanup() {
    git -C "$tree" worktree remove --force "$work/base-src" 2>/dev/null || true
    rm -rf "$work"
}

build_one() { # source directory, build directory, cmake options, targets
    src=$1 out=$2 options=$3
    shift 3
    # shellcheck disable=SC2086
    cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOLMI_BUILD_TESTS=OFF \
        -DVOLMI_BUILD_UI=OFF $options >"$out.log" 2>&1
    cmake --build "$out" --target "$@" >>"$out.log" 2>&1 || {
        echo "build of $src failed:" >&2
        cat "$out.log" >&2
        exit 2
    }
}

build_both() { # cmake options, targets
    echo "building $base ($(git -C "$tree" rev-parse --short "$base")) and the current tree"
    build_one "$work/base-src" "$work/base" "$@" &
    build_one "$tree" "$work/tree" "$@" &
    wait
}
