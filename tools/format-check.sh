#!/usr/bin/env bash
# Whether the C and C++ files of lib/, tests/ and bench/ are laid out as
# .clang-format says: clang-format --dry-run -Werror names every place that
# is not, and the exit status is 1 then. Format a file with
# `clang-format -i FILE`; a hand-aligned table keeps its layout between
# `// clang-format off` and `// clang-format on`.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Debian 12's clang-format is version 14; the layout is that version's.
format=$(command -v clang-format-14 || command -v clang-format) || {
  echo "format-check: clang-format is not installed (tools/install.sh installs it)" >&2
  exit 1
}
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files 'lib/*.cc' 'lib/*.h' 'tests/*.cc' 'tests/*.h' 'bench/*.cc' 'bench/*.h')
else
  mapfile -t files < <(find lib tests bench -name '*.cc' -o -name '*.h' | sort)
fi
"$format" --dry-run -Werror "${files[@]}" || {
  echo "format-check: the files above differ from .clang-format's layout; run: $format -i FILE" >&2
  exit 1
}
echo "format-check: ${#files[@]} files as .clang-format lays them out"
