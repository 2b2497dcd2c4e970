#!/usr/bin/env bash
# The floors of quillWend's source: each folder includes only from the folders below it, and
# only the shared floors go into quill_shared, the library the companion links. Prints every
# arrow that points up and fails when there is one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# What each folder may include besides itself. res/ holds resource ids only.
declare -A below=(
  [app]="ui recording i18n profiles base platform res"
  [ui]="recording i18n profiles base platform res"
  [recording]="i18n profiles base platform"
  [i18n]="base platform"
  [profiles]="base platform"
  [base]="platform"
  [platform]=""
  [mapper]="profiles base platform"
)
shared="profiles base platform"

status=0
for folder in "${!below[@]}"; do
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    target=$(sed -E 's/^[^:]*:[0-9]+:#include "([^/"]+)\/.*/\1/' <<<"$hit")
    [ "$target" = "$folder" ] && continue
    [ -n "${below[$target]+known}" ] || [ "$target" = res ] || continue
    case " ${below[$folder]} " in
      *" $target "*) ;;
      *) echo "layers: $hit: $folder/ includes from $target/"; status=1 ;;
    esac
  done < <(cd "$root" && grep -rnE '^#include "[^/"]+/' "$folder" --include='*.h' --include='*.cpp' || true)

  # Link lines: a folder above the shared floors puts nothing into quill_shared.
  case " $shared " in *" $folder "*) continue ;; esac
  if grep -nE 'target_sources\(quill_shared|target_link_libraries\(quill_shared' "$root/$folder/CMakeLists.txt"; then
    echo "layers: $folder/CMakeLists.txt puts $folder/ into quill_shared"
    status=1
  fi
done
if grep -nE 'target_link_libraries\(quill_shared[^)]*quill_(program|mapper)' "$root/CMakeLists.txt" "$root"/*/CMakeLists.txt; then
  echo "layers: quill_shared links a library above it"
  status=1
fi
[ $status -eq 0 ] && echo "layers: every include and link points down"
exit $status
