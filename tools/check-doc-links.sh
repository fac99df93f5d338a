#!/usr/bin/env bash
# Every relative link of the documents (README.md, docs/*.md, data/README.md)
# names a file or folder that exists, and a link with an anchor (#name) names
# a heading of its page, as the web's renderers name them (lower case,
# punctuation dropped, spaces as hyphens). Links to other sites are not
# followed. Prints each broken link as FILE:LINE: LINK and fails when there is
# one.
#   check-doc-links.sh [SOURCE-FOLDER]
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"

# The anchors of a page's headings, one a line, outside fenced code.
anchors() {
  awk '/^```/ { fenced = !fenced; next } !fenced && /^#+ / { sub(/^#+ +/, ""); print }' "$1" \
    | tr '[:upper:]' '[:lower:]' | sed -e 's/[^a-z0-9 _-]//g' -e 's/ /-/g'
}

broken=0
for page in README.md docs/*.md data/README.md; do
  [ -f "$page" ] || continue
  dir=$(dirname "$page")
  # Links outside fenced code and inline code: "LINE<TAB>TARGET".
  links=$(awk '/^```/ { fenced = !fenced; next }
    !fenced {
      line = $0
      gsub(/`[^`]*`/, "", line)
      while (match(line, /\]\([^)]*\)/)) {
        print NR "\t" substr(line, RSTART + 2, RLENGTH - 3)
        line = substr(line, RSTART + RLENGTH)
      }
    }' "$page")
  while IFS=$'\t' read -r line target; do
    [ -n "$target" ] || continue
    case $target in
      http://* | https://* | mailto:*) continue ;;
    esac
    file=${target%%#*}
    anchor=
    [[ $target == *"#"* ]] && anchor=${target#*#}
    if [ -z "$file" ]; then
      path=$page
    else
      path=$dir/$file
    fi
    if [ ! -e "$path" ]; then
      echo "$page:$line: $target: no file $path"
      broken=1
    elif [ -n "$anchor" ] && [ -f "$path" ] && ! anchors "$path" | grep -qxF -- "$anchor"; then
      echo "$page:$line: $target: no heading #$anchor in $path"
      broken=1
    fi
  done <<<"$links"
done
if [ $broken -ne 0 ]; then
  exit 1
fi
echo "Every relative link of the documents resolves."
