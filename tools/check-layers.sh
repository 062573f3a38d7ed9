#!/usr/bin/env bash
# Prints, for each layer folder of the core (editor/src/<layer>/), the other
# layer folders its files include, and fails on an include the layer graph in
# editor/cmake/layers.cmake does not allow (one that runs up), or on a folder
# that is no layer. Needs nothing but bash, grep and sed: runs before any build.
set -euo pipefail
cd "$(dirname "$0")/.."
src=editor/src
graph=editor/cmake/layers.cmake

declare -A allowed=()
order=()
while read -r name deps; do
  allowed[$name]=" $name $deps "
  order+=("$name")
done < <(sed -nE 's/^penvas_layer\(([a-z_]+)( DEPENDS ([a-z_ ]+))?\)$/\1 \3/p' "$graph")

if [ ${#order[@]} -eq 0 ]; then
  echo "check-layers: no penvas_layer(...) lines in $graph" >&2
  exit 2
fi

status=0
for dir in "$src"/*/; do
  name=$(basename "$dir")
  if [ -z "${allowed[$name]:-}" ]; then
    echo "$name: not a layer (add it to $graph)"
    status=1
  fi
done
for file in "$src"/*; do
  if [ -f "$file" ]; then
    echo "${file#"$src"/}: outside every layer folder"
    status=1
  fi
done

for name in "${order[@]}"; do
  [ -d "$src/$name" ] || continue
  # Every quoted include whose first path part names a layer folder.
  used=$(grep -rhoE '^\s*#\s*include\s+"[a-z_]+/' "$src/$name" --include='*.cpp' --include='*.hpp' \
    | sed -E 's/.*"([a-z_]+)\/$/\1/' | sort -u)
  seen=()
  for other in $used; do
    [ "$other" = "$name" ] && continue
    [ -n "${allowed[$other]:-}" ] || continue
    if [[ "${allowed[$name]}" == *" $other "* ]]; then
      seen+=("$other")
    else
      seen+=("$other(UP)")
      status=1
      grep -rnE "^\s*#\s*include\s+\"$other/" "$src/$name" --include='*.cpp' --include='*.hpp' \
        | sed "s/^/  runs up: /" >&2
    fi
  done
  printf '%-9s -> %s\n' "$name" "${seen[*]:-(nothing)}"
done

if [ $status -ne 0 ]; then
  echo "check-layers: includes that run up or files outside the layers (above)" >&2
fi
exit $status
