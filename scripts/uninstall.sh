#!/bin/sh
# Removes what `make install` put: the files CMake listed in the build's
# install manifest, when that install went to the same place (DESTDIR and
# PREFIX), and then the program's own folders it leaves empty. Folders that
# others share (bin, share/man/man1) stay.
# usage: uninstall.sh MANIFEST DESTDIR_AND_PREFIX
set -e
manifest=$1
place=$(realpath -m -s "$2")
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest does not exist: nothing was installed from this build folder" >&2
  exit 1
fi
while IFS= read -r file || [ -n "$file" ]; do
  case "$(realpath -m -s "$file")" in
    "$place"/*) ;;
    *) echo "uninstall: $manifest records an install elsewhere ($file);" \
         "give make uninstall that install's PREFIX and DESTDIR" >&2
       exit 1 ;;
  esac
done < "$manifest"
while IFS= read -r file || [ -n "$file" ]; do
  if [ -f "$file" ] || [ -L "$file" ]; then
    rm -f "$file"
    echo "removed $file"
  fi
done < "$manifest"
for folder in "$place"/share/klordeck/examples "$place"/share/klordeck; do
  rmdir "$folder" 2>/dev/null || true
done
rm -f "$manifest"
