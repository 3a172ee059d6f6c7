#!/usr/bin/env python3
"""Zips a folder the same way every time: python3 zip-folder.py PARENT NAME ZIPFILE

The zip holds PARENT/NAME and everything under it, named from NAME on. The same files
give the same bytes: the entries in name order, every time SOURCE_DATE_EPOCH (or the
zip's earliest, 1980-01-01, without it), folders 755 and files 644 (755 where the owner
may run them), whatever the umask and the clock. Python's zipfile marks the Japanese
names as UTF-8 (general purpose flag bit 11), which Windows' own unzipping honours;
Info-ZIP's zip 3.0 leaves the flag off.
"""
import os
import sys
import time
import zipfile


def entry(name, when, mode):
    info = zipfile.ZipInfo(name, date_time=when)
    info.create_system = 3  # Unix, so that the modes below are read
    info.external_attr = mode << 16
    return info


def main(parent, name, target):
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    when = time.gmtime(max(epoch, 315532800))[:6]
    paths = []
    for folder, subfolders, files in os.walk(os.path.join(parent, name)):
        paths.append(folder)
        paths.extend(os.path.join(folder, f) for f in files)
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for path in sorted(paths, key=lambda p: os.path.relpath(p, parent).encode()):
            relative = os.path.relpath(path, parent)
            if os.path.isdir(path):
                info = entry(relative + "/", when, 0o40755)
                info.external_attr |= 0x10  # the MS-DOS folder flag
                z.writestr(info, b"")
            else:
                runnable = os.stat(path).st_mode & 0o100
                info = entry(relative, when, 0o100755 if runnable else 0o100644)
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as f:
                    z.writestr(info, f.read(), compresslevel=9)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: zip-folder.py PARENT NAME ZIPFILE")
    main(*sys.argv[1:])
