# Sourced by the packaging tests: check NAME COMMAND... prints "PASS NAME", or "FAIL NAME" with
# the end of what the command printed, and counts both for the closing "N passed, N failed".
# Needs $work, a folder for the command's output.
passed=0
failed=0

check() {
    local name="$1"
    shift
    if "$@" >"$work/out" 2>&1; then
        echo "PASS $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name"
        sed 's/^/    /' "$work/out" | tail -40
        failed=$((failed + 1))
    fi
}
