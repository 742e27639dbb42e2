#!/bin/sh
# Removes what `make install` put: the files of CMake's install manifest
# (their paths under PREFIX, below DESTDIR when one is given), when that
# install was for the same PREFIX; then the program's own folders it leaves
# empty, and the manifest. Folders that others share (bin, share/man/man1)
# stay.
# usage: uninstall.sh MANIFEST PREFIX [DESTDIR]
set -e
manifest=$1
prefix=$(realpath -m -s "$2")
destdir=${3:-}
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest does not exist: nothing was installed from this build folder" >&2
  exit 1
fi
while IFS= read -r file || [ -n "$file" ]; do
  case "$(realpath -m -s "$file")" in
    "$prefix"/*) ;;
    *) echo "uninstall: $manifest records an install with another PREFIX ($file);" \
         "give make uninstall that install's PREFIX" >&2
       exit 1 ;;
  esac
done < "$manifest"
while IFS= read -r file || [ -n "$file" ]; do
  if [ -f "$destdir$file" ] || [ -L "$destdir$file" ]; then
    rm -f "$destdir$file"
    echo "removed $destdir$file"
  fi
done < "$manifest"
for folder in "$destdir$prefix"/share/klordeck/examples "$destdir$prefix"/share/klordeck; do
  rmdir "$folder" 2>/dev/null || true
done
rm -f "$manifest"
