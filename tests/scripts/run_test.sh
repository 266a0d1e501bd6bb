#!/usr/bin/env bash
# scripts/run builds only the program and its grid module, then starts the program with the
# arguments it was given. Runs a copy of the script beside stand-ins for cmake, scripts/deps and
# the program, which record how they were called.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/bin"
cp "$script" "$work/tree/scripts/run"
printf '#!/bin/sh\nexit 0\n' > "$work/tree/scripts/deps"
cat > "$work/bin/cmake" <<STUB
#!/bin/sh
echo "\$*" >> "$work/cmake.log"
if [ "\$1" = "--build" ]; then
  mkdir -p build/dev
  printf '#!/bin/sh\necho "\$@" > "$work/started"\n' > build/dev/scrivel
  chmod +x build/dev/scrivel
fi
STUB
chmod +x "$work/tree/scripts/run" "$work/tree/scripts/deps" "$work/bin/cmake"

PATH="$work/bin:$PATH" "$work/tree/scripts/run" --one "two words"

fail() { echo "FAIL: $*"; echo "cmake calls:"; cat "$work/cmake.log"; exit 1; }
builds="$(grep -- '--build' "$work/cmake.log" || true)"
[ -n "$builds" ] || fail "nothing was built"
while IFS= read -r line; do
  case " $line " in
    *" --target scrivel scrivel_grid "*) ;;
    *) fail "a build of more than the program and the grid module: $line" ;;
  esac
done <<< "$builds"
[ "$(cat "$work/started")" = "--one two words" ] || fail "the program was started with: $(cat "$work/started" 2>/dev/null)"
echo "scripts/run builds scrivel and scrivel_grid only, then starts the program"
