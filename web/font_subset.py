#!/usr/bin/env python3
"""Cuts a font down to the characters the game can draw, for the browser build.

    font_subset.py FONT SOURCE_FOLDER OUTPUT

The characters kept: printable ASCII (numbers, scores, messages) and every other
character written in the game's C++ sources (its Japanese captions and labels).
The glyphs and their hinting are kept as they are, so the text looks as on the
desktop; the result is a TrueType font of a few dozen kilobytes.
"""
import pathlib
import sys

from fontTools import subset


def characters_in(folder):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sorted(pathlib.Path(folder).rglob("*")):
        if path.suffix in (".cpp", ".h"):
            chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return chars


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    font_path, source_folder, output = sys.argv[1:]
    chars = characters_in(source_folder)
    options = subset.Options()
    options.hinting = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = ["*"]
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    subset.save_font(font, output, options)
    print(f"font_subset: {len(chars)} characters kept in {output}")


if __name__ == "__main__":
    main()
