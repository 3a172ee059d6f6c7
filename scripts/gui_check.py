#!/usr/bin/env python3
"""What the checks that play the real game in a virtual display (scripts/check-pause.sh,
check-assists.sh, check-windows.sh) read out of what the game left behind: a replay's
spans of equal passes, the sound captured through SDL's disk driver, and the verdicts
over the figures measured. Standard library only.

    gui_check.py COMMAND ARGS...

Replays: spans of equal passes, each a line "COUNT KEYS PAD" (decimal, two hex digits,
two hex digits); the first span starts at pass 1.
    spans REPLAY                 each span "PASS COUNT KEYS PAD", PASS the first pass of it
    last-pass REPLAY             the number of the replay's last pass ("" when it holds none)
    releases REPLAY BIT          the passes at which the key of BIT (hex) is let go
    longest-held REPLAY BIT      "LONGEST LAST": the longest stretch of passes with the key
                                 of BIT (hex) held, and the last pass it is held
    spans-held SPANS BIT         how many spans of a `spans` listing hold the key of BIT
    still SPANS RELEASED OPENED CLOSED PRESSED
                                 "ok ..." or "bad ...": whether the game stood still while
                                 the pause menu was open (times in seconds, as `date +%s.%N`)

Sound: 16-bit signed little-endian samples, two channels at 44,100 a second.
    rms RAW FROM TO              the loudness between two byte offsets (-1 when empty)
    title-music RAW              prints what was captured; succeeds when it holds a second
                                 or more of music

Windows:
    geometry                     the size "WIDTHxHEIGHT" in `xdotool getwindowgeometry`'s
                                 answer on standard input

Figures (in the check's own words; each succeeds or fails as the verdict says):
    per-second PASS_A PASS_B TIME_A TIME_B      passes a second between two moments (%.1f)
    seconds FROM TO                             the seconds between two moments (%.1f)
    play-time PASSES RATE                       the seconds PASSES take at RATE a second (%.1f)
    menu-over-dimmed GREEN BEFORE AFTER         the menu's board-green pixels and the game
                                                around it darker than before
    music-volumes LOUD QUIET AGAIN              sound at 10, silence at 0, sound at 10 again
    most-changed CHANGED WIDTH HEIGHT           more than a third of a picture's pixels changed
    rate-near RATE WANTED                       a rate within 2.5 of the one wanted
    played-in SECONDS PASSES RATE               PASSES at RATE a second took about as long
    darker DARK NORMAL                          under half as bright
    title-shown LIGHT WHITE                     a title picture bright enough, its prompt drawn
"""

import array
import math
import re
import sys

SPAN = re.compile(r"[0-9]+ [0-9a-f][0-9a-f] [0-9a-f][0-9a-f]")
NUMBER = re.compile(r"\s*[-+]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?")


def number(text):
    """A figure as the shell measured it: its leading number, 0 when it starts with none."""
    match = NUMBER.match(text)
    return float(match.group(0)) if match else 0.0


def spans_of(path):
    """The replay's spans as (first pass, count, keys, pad, the line as written)."""
    spans = []
    first = 1
    with open(path, encoding="utf-8", errors="replace") as replay:
        for line in replay:
            line = line.rstrip("\n")
            if SPAN.fullmatch(line):
                count, keys, pad = line.split()
                spans.append((first, int(count), int(keys, 16), int(pad, 16), line))
                first += int(count)
    return spans


def listed_spans(path):
    """The spans of a `spans` listing, each its four fields as text."""
    with open(path, encoding="utf-8") as listing:
        return [line.split() for line in listing]


def spans(replay):
    for span in spans_of(replay):
        print(span[0], span[4])


def last_pass(replay):
    found = spans_of(replay)
    print(found[-1][0] + found[-1][1] - 1 if found else "")


def releases(replay, bit):
    bit, was = int(bit, 16), False
    for first, _, keys, _, _ in spans_of(replay):
        down = keys & bit != 0
        if was and not down:
            print(first)
        was = down


def longest_held(replay, bit):
    bit = int(bit, 16)
    run = best = last = 0
    for first, count, keys, _, _ in spans_of(replay):
        if keys & bit:
            run += count
            best = max(best, run)
            last = first + count - 1
        else:
            run = 0
    print(best, last)


def spans_held(listing, bit):
    bit = int(bit, 16)
    print(sum(1 for span in listed_spans(listing) if int(span[2], 16) & bit))


def still(listing, released, opened, closed, pressed):
    runs = listed_spans(listing)
    released, opened, closed, pressed = (float(t) for t in (released, opened, closed, pressed))
    right = [i for i, r in enumerate(runs) if int(r[2], 16) & 4]
    left = [i for i, r in enumerate(runs) if int(r[2], 16) & 2]
    if not right or not left:
        print("missing keys")
        return
    shots = sum(1 for r in runs[right[-1] :] if int(r[2], 16) & 16)
    gap = int(runs[left[0]][0]) - (int(runs[right[-1]][0]) + int(runs[right[-1]][1]))
    running = round(60 * ((opened - released) + (pressed - closed)))
    menu = round(60 * (closed - opened))
    # A loaded machine may run the game slower than 60 passes a second, never faster.
    ok = shots == 0 and gap <= running + 30 and menu >= 150
    print(
        f"{'ok' if ok else 'bad'} {gap} passes between Right and Left: at most {running} for the"
        f" {(opened - released) + (pressed - closed):.2f} s the menu was closed, none of the {menu} of its"
        f" {closed - opened:.2f} s open; {shots} shots after Right"
    )


def rms(raw, start, end):
    start, end = int(start), int(end)
    with open(raw, "rb") as sound:
        sound.seek(start - start % 4)
        data = sound.read(max(0, end - start) // 4 * 4)
    samples = array.array("h")
    samples.frombytes(data)
    print(f"{math.sqrt(sum(s * s for s in samples) / len(samples)) if samples else -1:.0f}")


def title_music(raw):
    samples = array.array("h")
    with open(raw, "rb") as sound:
        data = sound.read()
    samples.frombytes(data[: len(data) // 2 * 2])
    seconds = len(samples) / 2 / 44100
    sounding = sum(1 for s in samples if abs(s) > 64)
    loudness = math.sqrt(sum(s * s for s in samples) / len(samples)) if samples else 0.0
    print(f"{seconds:.1f} s captured, {100 * sounding / max(len(samples), 1):.0f}% sounding, rms {loudness:.0f}")
    return seconds >= 1.0 and loudness > 200 and sounding > len(samples) // 4


def geometry():
    for line in sys.stdin:
        words = line.split()
        if words and "Geometry" in line and len(words) > 1:
            print(words[1])


def per_second(pass_a, pass_b, time_a, time_b):
    print(f"{(number(pass_b) - number(pass_a)) / (number(time_b) - number(time_a)):.1f}")


def seconds_between(start, end):
    print(f"{number(end) - number(start):.1f}")


def play_time(passes, rate):
    print(f"{number(passes) / number(rate):.1f}")


def menu_over_dimmed(green, before, after):
    return number(green) > 20000 and number(after) < number(before) * 0.6


def music_volumes(loud, quiet, again):
    return number(loud) > 200 and number(quiet) == 0 and number(again) > 200


def most_changed(changed, width, height):
    return number(changed) > number(width) * number(height) / 3


def rate_near(rate, wanted):
    return number(wanted) - 2.5 < number(rate) < number(wanted) + 2.5


def played_in(seconds, passes, rate):
    expected = number(passes) / number(rate)
    return expected - 1 < number(seconds) < expected + 15


def darker(dark, normal):
    return number(dark) < number(normal) / 2


def title_shown(light, white):
    return number(light) > 0.08 and number(white) > 400


COMMANDS = {
    "spans": (spans, 1),
    "last-pass": (last_pass, 1),
    "releases": (releases, 2),
    "longest-held": (longest_held, 2),
    "spans-held": (spans_held, 2),
    "still": (still, 5),
    "rms": (rms, 3),
    "title-music": (title_music, 1),
    "geometry": (geometry, 0),
    "per-second": (per_second, 4),
    "seconds": (seconds_between, 2),
    "play-time": (play_time, 2),
    "menu-over-dimmed": (menu_over_dimmed, 3),
    "music-volumes": (music_volumes, 3),
    "most-changed": (most_changed, 3),
    "rate-near": (rate_near, 2),
    "played-in": (played_in, 3),
    "darker": (darker, 2),
    "title-shown": (title_shown, 2),
}


def main(argv):
    if len(argv) < 2 or argv[1] not in COMMANDS:
        sys.stderr.write(f"gui_check.py: a command: {', '.join(COMMANDS)} (see the file's head)\n")
        return 2
    command, arguments = COMMANDS[argv[1]], argv[2:]
    if len(arguments) != command[1]:
        sys.stderr.write(f"gui_check.py {argv[1]}: {command[1]} arguments, not {len(arguments)}\n")
        return 2
    try:
        verdict = command[0](*arguments)
    except (OSError, ValueError, ZeroDivisionError) as error:
        sys.stderr.write(f"gui_check.py {argv[1]}: {error}\n")
        return 2
    return 1 if verdict is False else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
