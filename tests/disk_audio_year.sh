#!/bin/sh
# A whole autoplayed year heard as the player hears it: the runner's autoplayer records
# a cleared year, the real game plays that replay (paced in real time, some 80 seconds)
# through SDL's disk audio driver, which writes what the mixer sends to the sound card
# into a file, and not one sample of it may be cut at full scale.
#
#   sh disk_audio_year.sh <porukaton-sim> <porukaton> <asset folder>
set -u
sim=$1
game=$2
assets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$sim" --autoplay --seed 1 --assets "$assets" --record "$work/year.replay" >"$work/sim.log" 2>&1; then
    cat "$work/sim.log"
    echo "FAIL: the autoplayer's year was not recorded"
    exit 1
fi
passes=$(sed -n 's/^passes //p' "$work/year.replay")

# The game reads its files relative to the folder it runs in.
(cd "$assets" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" SDL_VIDEODRIVER=dummy \
    timeout 300 "$game" --replay "$work/year.replay") >"$work/game.log" 2>&1
code=$?
if [ "$code" -ne 0 ]; then
    cat "$work/game.log"
    echo "FAIL: the game ended with code $code"
    exit 1
fi

# The device format the mixer asks for: 44100 Hz, signed 16-bit little-endian, stereo.
# A cut sample sits at the end of the scale.
od -An -v -td2 -w2 "$work/audio.raw" | awk -v passes="$passes" '
    { s = $1 + 0; n++; a = s < 0 ? -s : s; if (a > peak) peak = a
      if (s >= 32767 || s <= -32768) { clipped++; if (n - last > 4410) moments++; last = n } }
    END {
        seconds = n / 88200
        printf "%d passes replayed, %.1f s heard, peak %d (%.2f dBFS), %d samples clipped at %d moments\n",
            passes, seconds, peak, 20 * log((peak > 0 ? peak : 1) / 32767) / log(10), clipped, moments
        if (seconds < passes / 60 * 0.95) { print "FAIL: less sound than the year lasts"; exit 1 }
        if (peak < 32767 / 8) { print "FAIL: next to silent"; exit 1 }
        if (clipped > 0) { print "FAIL: the mix clips"; exit 1 }
    }'
