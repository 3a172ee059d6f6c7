/*
 * Builds the game's effects and music as sample data from sweep tables and short scores. The plain
 * effects add frequency sweeps into one mono buffer, then set its peak and fade its ends. The
 * songs and the game-over sting fill a Song with voices, each an instrument plus a text in the
 * note notation, and pass it to RenderSong, whose failure they hand back as false. Chord names are
 * parsed and spelled out as bass and arpeggio notes, one four-beat bar per chord. The voices of a
 * song are written separately, so their texts must add up to the same number of bars.
 */
#include "sounds.h"

#include <cstring>
#include <string>

namespace {

// ---------------------------------------------------------------------------
// Accompaniment written out from chord names, one chord per bar.

struct Chord {
    int root;  // pitch class, C = 0
    // Semitones above the root: 4 for a major chord, 3 for a minor one.
    int third;
    // Puts the minor seventh, root + 10, where the octave would otherwise be the top tone.
    bool seventh;
};

// "C", "F#m", "Bb", "G7", "Dm7"
Chord ParseChord(const std::string& name) {
    // Indexed from 'A', so A is 9 and C is 0. The name must not be empty and must start with a
    // capital A to G, as nothing checks the index.
    static const int kLetter[7] = {9, 11, 0, 2, 4, 5, 7};
    Chord chord = {kLetter[name[0] - 'A'], 4, false};
    size_t pos = 1;
    if (pos < name.size() && (name[pos] == 'b' || name[pos] == '#')) {
        // A flat adds 11 rather than taking 1 away, so the remainder cannot go negative: "Bb"
        // gives (11 + 11) % 12 = 10, and a flat on C would give 11.
        chord.root = (chord.root + (name[pos] == 'b' ? 11 : 1)) % 12;
        pos++;
    }
    if (pos < name.size() && name[pos] == 'm') {
        chord.third = 3;
        pos++;
    }
    // The order is fixed: letter, accidental, "m", "7". Anything after that is ignored.
    chord.seventh = pos < name.size() && name[pos] == '7';
    return chord;
}

// The loop also handles the terminating zero, because the last chord has no space after it. Runs
// of spaces leave the word empty and are skipped, so ParseChord is not given an empty name.
std::vector<Chord> ParseChords(const char* progression) {
    std::vector<Chord> chords;
    std::string word;
    for (const char* p = progression;; p++) {
        if (*p == ' ' || *p == '\0') {
            if (!word.empty()) {
                chords.push_back(ParseChord(word));
                word.clear();
            }
            if (*p == '\0') {
                break;
            }
        } else {
            word.push_back(*p);
        }
    }
    return chords;
}

// One note in the notation with its own octave: "o3a+8".
std::string Note(int midi, const char* length) {
    static const char* const kNames[12] = {"c", "c+", "d", "d+", "e", "f", "f+", "g", "g+", "a", "a+", "b"};
    // Appended piece by piece: "o" + std::string trips GCC 12's -Wrestrict at -O3.
    std::string note = "o";
    // MIDI 60 is c in octave 4. For 58, 58 / 12 - 1 = 3 and 58 % 12 = 10, which makes "o3a+".
    note += std::to_string(midi / 12 - 1);
    note += kNames[midi % 12];
    note += length;
    // The trailing space lets callers join notes without a separator.
    note += ' ';
    return note;
}

enum class Bass { Bounce, Drive, Walk, Half, Hold };

// Each style must fill exactly four beats per chord, or the bass drifts against the other voices.
// The octave is written with every note, so a line does not depend on the octave left by the text
// before it.
std::string BassLine(const char* progression, Bass style) {
    std::string out;
    for (const Chord& chord : ParseChords(progression)) {
        // Roots between E2 and D#3.
        const int root = 36 + chord.root + (chord.root < 4 ? 12 : 0);
        // F gives root 41 and fifth 48. D lies below E, so it is lifted an octave: 36 + 2 + 12 =
        // 50, with its fifth at 57.
        const int fifth = root + 7;
        switch (style) {
        case Bass::Bounce:
            for (int k = 0; k < 3; k++) {
                out += Note(root, "8") + Note(root + 12, "8");
            }
            out += Note(fifth, "8") + Note(root + 12, "8");
            break;
        case Bass::Drive:
            out += Note(root, "8") + Note(root, "8") + Note(root + 12, "8") + Note(root, "8");
            out += Note(root, "8") + Note(root + 12, "8") + Note(fifth, "8") + Note(root + 12, "8");
            break;
        case Bass::Walk:
            // Climbs through the chord in quarters. E7 walks 40, 44, 47, 50; a plain E ends on the
            // octave, 52.
            out += Note(root, "4") + Note(root + chord.third, "4") + Note(fifth, "4") +
                   Note(chord.seventh ? root + 10 : root + 12, "4");
            break;
        case Bass::Half: out += Note(root, "2") + Note(fifth, "2"); break;
        case Bass::Hold: out += Note(root, "1"); break;
        }
    }
    return out;
}

enum class Arp { Up16, UpDown16, Broken8, Hold };

// Like BassLine, each style fills four beats per chord. The root is folded into one octave, so
// neighbouring chords stay in the same register: G gives 55, C gives 60 and F# gives 66.
std::string ArpLine(const char* progression, Arp style) {
    std::string out;
    for (const Chord& chord : ParseChords(progression)) {
        // Chord tones from the root between G3 and F#4.
        const int root = 55 + (chord.root + 5) % 12;
        const int tones[4] = {root, root + chord.third, root + 7, chord.seventh ? root + 10 : root + 12};
        switch (style) {
        case Arp::Up16:
            for (int k = 0; k < 16; k++) {
                // k / 8 is a whole-number division, so the second half of the bar repeats the
                // first an octave higher. C runs 60, 64, 67, 72 twice, then 72, 76, 79, 84 twice.
                out += Note(tones[k % 4] + 12 * (k / 8), "16");
            }
            break;
        case Arp::UpDown16: {
            // The up-and-down figure is six notes long and does not divide 16, so its third pass
            // is cut off at the top tone and the next bar starts again from the root.
            static const int kOrder[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3};
            for (int k = 0; k < 16; k++) {
                out += Note(tones[kOrder[k]] + 12, "16");
            }
            break;
        }
        case Arp::Broken8: {
            static const int kOrder[8] = {0, 2, 3, 2, 1, 2, 3, 2};
            for (int k = 0; k < 8; k++) {
                out += Note(tones[kOrder[k]], "8");
            }
            break;
        }
        case Arp::Hold:
            // Four sixteenths, a quarter and a half add up to one bar: the chord is rolled
            // upwards, then comes to rest.
            out += Note(tones[0], "16") + Note(tones[1], "16") + Note(tones[2], "16") + Note(tones[3], "16") +
                   Note(tones[1] + 12, "4") + Note(tones[3] + 12, "2");
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Instruments.

Instrument Lead(float gain) {
    // The values are given by position and must follow the order of Instrument's fields.
    return Instrument{Wave::Pulse, 0.25f, {0.004f, 0.12f, 0.65f, 0.07f}, 0.18f, 5.5f, 0.16f, gain, -0.15f,
                      0.0f,        0.0f};
}

Instrument Arpeggio(float gain) {
    return Instrument{Wave::Pulse, 0.125f, {0.002f, 0.09f, 0.3f, 0.04f}, 0.0f, 0.0f, 0.0f, gain, 0.4f,
                      0.0f,        0.0f};
}

Instrument Bass(float gain) {
    // The function shares its name with the enum Bass. Bass::Bounce and the like still work after
    // this point, because a name before :: is looked up without regard to functions.
    return Instrument{Wave::Triangle, 0.5f, {0.003f, 0.06f, 0.85f, 0.03f}, 0.0f, 0.0f, 0.0f, gain, 0.0f,
                      0.0f,           0.0f};
}

Instrument Drums(float gain) {
    return Instrument{Wave::Drums, 0.5f, {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f, 0.0f, 0.0f, gain, 0.1f, 0.0f, 0.0f};
}

// Works on its own copy and returns it, so it can wrap a preset directly in a voice.
Instrument WithEcho(Instrument inst, float delay, float gain) {
    inst.echoDelay = delay;
    inst.echoGain = gain;
    return inst;
}

// The mixer adds every sound that plays at once and cuts what goes past full
// scale, so the levels are set for the loudest overlap of play: the stage music
// with a hit, an enemy destroyed, an enemy volley and a pencil all at their peaks
// comes to -1.3 dBFS. Music is levelled to the same peak so the three songs sit
// together.
constexpr float kMusicPeakDb = -11.0f;

// Used by the two looping songs. It adds no fade, which would be heard as a dip each time the loop
// comes round.
bool Finish(const Song& song, Audio* out, const char* name) {
    if (!RenderSong(song, out, name)) {
        return false;
    }
    NormalisePeak(*out, kMusicPeakDb);
    return true;
}

// The count must match the length of the table, since the pointer carries no size.
Audio Effect(float seconds, const Sweep* sweeps, int count, float peakDb) {
    Audio audio = MakeSilence(seconds, 1);
    for (int i = 0; i < count; i++) {
        AddSweep(audio, sweeps[i]);
    }
    // Because the sum is normalised, the strengths in a table only balance its sweeps against each
    // other; loudness is set by peakDb. As plain factors, the overlap described above is 0.282 for
    // music, 0.224 for the hit, 0.178 for the enemy destroyed, 0.100 for the volley and 0.079 for
    // the pencil, 0.863 in all. Raising one peak uses up the small room left below 1.
    NormalisePeak(audio, peakDb);
    // Short ramps keep the sound from clicking where it starts or stops away from zero.
    FadeEnds(audio, 0.001f, 0.005f);
    return audio;
}

}  // namespace

// ---------------------------------------------------------------------------
// Effects.

Audio MakeConfirmSound() {
    // Two notes rising a fourth, the second starting at 0.07 where the first stops, with a faint
    // octave above the second.
    const Sweep sweeps[] = {
        {Wave::Pulse, 0.25f, 0.0f, 0.07f, 987.8f, 987.8f, 0.6f, 0.3f, 0.0f, 0.0f},
        {Wave::Pulse, 0.25f, 0.07f, 0.17f, 1318.5f, 1318.5f, 0.6f, 1.0f, 0.0f, 0.0f},
        {Wave::Pulse, 0.125f, 0.07f, 0.17f, 2637.0f, 2637.0f, 0.12f, 1.5f, 0.0f, 0.0f},
    };
    return Effect(0.26f, sweeps, 3, -11.0f);
}

Audio MakeCancelSound() {
    // Falls where the confirm sound rises, and its second note sags from 392 to 370 Hz.
    const Sweep sweeps[] = {
        {Wave::Pulse, 0.5f, 0.0f, 0.08f, 587.3f, 587.3f, 0.55f, 0.3f, 0.0f, 0.0f},
        {Wave::Pulse, 0.5f, 0.08f, 0.17f, 392.0f, 370.0f, 0.55f, 1.0f, 0.0f, 0.0f},
    };
    return Effect(0.26f, sweeps, 2, -14.0f);
}

Audio MakePencilShotSound() {
    // Fired ten times a second: short and soft, a scratch and a little flick.
    const Sweep sweeps[] = {
        {Wave::Noise, 0.5f, 0.0f, 0.035f, 9000.0f, 4000.0f, 0.45f, 1.5f, 0.0f, 0.0f},
        {Wave::Pulse, 0.125f, 0.0f, 0.06f, 1600.0f, 700.0f, 0.35f, 1.2f, 0.0f, 0.0f},
    };
    // At 0.07 seconds it is over before the next shot, 0.1 seconds later, so pencils do not pile
    // up on each other.
    return Effect(0.07f, sweeps, 2, -22.0f);
}

Audio MakeEnemyShotSound() {
    // Both layers fall by the same ratio, 1100 to 330 and 550 to 165, so the triangle starts and
    // ends an octave below the pulse.
    const Sweep sweeps[] = {
        {Wave::Pulse, 0.25f, 0.0f, 0.12f, 1100.0f, 330.0f, 0.5f, 0.8f, 0.0f, 0.0f},
        {Wave::Triangle, 0.5f, 0.0f, 0.12f, 550.0f, 165.0f, 0.4f, 0.8f, 0.0f, 0.0f},
    };
    return Effect(0.13f, sweeps, 2, -20.0f);
}

Audio MakeEnemyDestroyedSound() {
    // Noise carries the burst, while the two pitched layers each drop two octaves beneath it to
    // give it weight.
    const Sweep sweeps[] = {
        {Wave::Noise, 0.5f, 0.0f, 0.40f, 6000.0f, 300.0f, 0.8f, 1.5f, 0.0f, 0.0f},
        {Wave::Pulse, 0.5f, 0.0f, 0.18f, 220.0f, 55.0f, 0.5f, 1.0f, 0.0f, 0.0f},
        {Wave::Triangle, 0.5f, 0.0f, 0.25f, 160.0f, 40.0f, 0.6f, 1.0f, 0.0f, 0.0f},
    };
    return Effect(0.42f, sweeps, 3, -15.0f);
}

Audio MakePlayerHitSound() {
    // A bonk, then a dizzy warble falling away.
    const Sweep sweeps[] = {
        {Wave::Noise, 0.5f, 0.0f, 0.08f, 8000.0f, 2000.0f, 0.7f, 1.0f, 0.0f, 0.0f},
        {Wave::Pulse, 0.25f, 0.0f, 0.55f, 880.0f, 220.0f, 0.5f, 0.7f, 1.0f, 14.0f},
        {Wave::Pulse, 0.125f, 0.05f, 0.5f, 1320.0f, 330.0f, 0.25f, 1.0f, 1.0f, 14.0f},
    };
    // The two pulses fall a fifth apart, 1320 over 880 down to 330 over 220, and they alone have
    // the warble values set.
    return Effect(0.6f, sweeps, 3, -13.0f);
}

// Rendered as a song because it has three parts, then mixed down. It lasts two bars at 120 beats a
// minute, 4 seconds, plus the tail. On failure it returns before touching the output.
bool MakeGameOverSting(Audio* out) {
    Song song;
    song.bpm = 120;
    song.bars = 2;
    song.loops = false;
    song.tailSeconds = 0.8f;
    Instrument lead = Lead(0.5f);
    lead.duty = 0.5f;
    lead.vibratoDepth = 0.35f;
    lead.vibratoRate = 6.0f;
    lead.vibratoDelay = 0.25f;
    lead.envelope = {0.01f, 0.2f, 0.8f, 0.5f};
    // The three voices slide down in semitones together, as major chords from C to A. In the
    // second bar the middle voice drops from c+ to c, which turns the held A chord minor.
    song.voices.push_back(Voice{lead, "o4 l4 q7 g f+ f q8 e & | e1"});
    song.voices.push_back(Voice{Bass(0.55f), "o3 l4 q7 c <b b- q8 a & | a1"});
    song.voices.push_back(Voice{Arpeggio(0.2f), "o4 l4 q6 e d+ d c+ | q8 c1"});
    Audio stereo;
    if (!RenderSong(song, &stereo, "game-over sting")) {
        return false;
    }
    // Mono like the other effects.
    out->channels = 1;
    // One sample per frame: the stereo buffer holds left and right in turn, twice as many values.
    out->samples.resize(size_t(FrameCount(stereo)));
    for (size_t i = 0; i < out->samples.size(); i++) {
        out->samples[i] = 0.5f * (stereo.samples[i * 2] + stereo.samples[i * 2 + 1]);
    }
    // The peak is set after the mixdown, because averaging the channels can change it.
    NormalisePeak(*out, -9.0f);
    FadeEnds(*out, 0.002f, 0.4f);
    return true;
}

// ---------------------------------------------------------------------------
// Songs.

bool MakeTitleTheme(Audio* out) {
    // F major, a bright march to the school gate; 16 bars that loop.
    const char* chords = "F C Dm Bb F C Bb C Dm Bb F C Dm Bb Gm C7";
    // The chord list above feeds the bass, while the arpeggio spells out the same sixteen chords
    // in two halves to change style. A change of harmony has to be made in both places.
    Song song;
    song.bpm = 140;
    song.bars = 16;
    song.loops = true;
    song.tailSeconds = 0.0f;
    // The octave is set once and > and < move it from there, so each lift must be undone or
    // everything after it plays too high.
    const std::string melody =
        "o5 l8 q7 @1 "
        "a4 >c< a g f g a | g4. e c4 r4 | f4 a f d e f a | g2 r4 f g | "
        "a4 >c< a >d c< a f | g4. a g e c e | f4 d f g4 f d | e4. f g4 r4 | "
        "d4 f a >d4< a4 | >c4< b- a b-4 f4 | a4 >c< a f4 a >c< | g2 e4 c4 | "
        "f e f a >d4 c4< | b- a b- >d f4 d4< | >c< b- a g f g a b- | >c4< b-4 a4 g4 ";
    song.voices.push_back(Voice{WithEcho(Lead(0.32f), 0.32f, 0.3f), melody});
    const std::string arps = "v11 q6 " + ArpLine("F C Dm Bb F C Bb C", Arp::UpDown16) +
                             ArpLine("Dm Bb F C Dm Bb Gm C7", Arp::Up16);
    song.voices.push_back(Voice{Arpeggio(0.16f), arps});
    song.voices.push_back(Voice{Bass(0.5f), "q7 " + BassLine(chords, Bass::Bounce)});
    const std::string beat = "c8 f8 d8 f8 c8 c8 d8 f8 ";
    // The last two strokes are softened with v10. The v15 restores the level, which would
    // otherwise carry over into the next bar.
    const std::string fill = "c8 f8 d8 f8 d16 d16 e16 e16 d8 v10 d16 d16 v15 ";
    // Seven beats and a fill make 8 bars, and twice that makes the 16 of the song.
    song.voices.push_back(Voice{Drums(0.5f), "[" + beat + "]7 " + fill + "[" + beat + "]7 " + fill});
    return Finish(song, out, "title theme");
}

bool MakeStageTheme(Audio* out) {
    // A minor, driving: intro, A, A', B, a riff section and a turnaround, 40 bars
    // of 1.6 seconds.
    Song song;
    song.bpm = 150;
    song.bars = 40;
    song.loops = true;
    song.tailSeconds = 0.0f;
    // The sections hold 4, 8, 8, 8, 8 and 4 chords, which makes the 40 bars. The melody, arpeggio,
    // bass and drums follow this same plan, so lengthening a section means changing all of them
    // and the bar count.
    const char* intro = "Am F G E";
    const char* partA = "Am F G C Am F G E";
    const char* partA2 = "Am F G C F G Am Am";
    const char* partB = "F G Em Am Dm G C E";
    const char* partC = "Am Am F F G G E E";
    const char* turn = "F G Am E7";

    // Section C switches to @0, so the turnaround has to set @1 again, and likewise q7 after its
    // q8 notes.
    const std::string melody =
        "o5 l8 q7 @1 "
        // intro, with a pick-up into A
        "r1 | r1 | r1 | r2 e g+ b >d< | "
        // A
        "e4 a b >c< b a e | f a >c d c< a f a | g4. b >d4< b4 | >c4 e4 d c< b g | "
        "e4 a b >c d e c< | f e f a >c4< a4 | b a g b >d4 c< b | g+4 e4 b4 r4 | "
        // A'
        "e4 a b >c< b a e | f a >c d c< a f a | g4. b >d4< b4 | >c4 e4 d c< b g | "
        "a4 >c f e4 c4< | b4 >d g f4 d4< | >e2 c4< a4 | a2 r4 a b | "
        // B
        ">c2 c d e4< | >d2< b4 g4 | b4. >c< b a g e | a2 r4 e a | "
        ">d4. e f4 e4< | >d4. c< b4 g4 | >c4 e4 g4 e4< | b2 g+4 e4 | "
        // C: the riff, on a thinner pulse
        "@0 a a >c< a >e< a >d c< | a a >c< a >g f e d< | f f a f >c< f a g | f f a f >e d c< a | "
        "g g b g >d< g >c< b | g g b g >g f e d< | g+ g+ b g+ >e< g+ >d c< | b4 g+4 e4 r4 | "
        // turnaround
        "@1 q8 a1 | b1 | >c2< a2 | q7 g+2 b2 ";
    // The echo delay of 0.3 is three quarters of a beat at 150 beats a minute, so repeats fall on
    // the sixteenth grid. A new tempo needs a new delay.
    song.voices.push_back(Voice{WithEcho(Lead(0.3f), 0.3f, 0.28f), melody});

    // The broken chords of B have half as many notes and are raised to v13; v11 then brings the
    // level back for the riff.
    const std::string arps = "v11 q6 " + ArpLine(intro, Arp::Up16) + ArpLine(partA, Arp::UpDown16) +
                             ArpLine(partA2, Arp::UpDown16) + "v13 " + ArpLine(partB, Arp::Broken8) + "v11 " +
                             ArpLine(partC, Arp::Up16) + ArpLine(turn, Arp::UpDown16);
    song.voices.push_back(Voice{Arpeggio(0.15f), arps});

    const std::string bass = "q7 " + BassLine(intro, Bass::Drive) + BassLine(partA, Bass::Bounce) +
                             BassLine(partA2, Bass::Bounce) + BassLine(partB, Bass::Walk) +
                             BassLine(partC, Bass::Drive) + BassLine(turn, Bass::Half);
    song.voices.push_back(Voice{Bass(0.5f), bass});

    const std::string four = "c8 f8 f8 f8 c8 f8 f8 f8 ";
    const std::string beat = "c8 f8 d8 f8 c8 c8 d8 f8 ";
    const std::string half = "c4 f8 f8 d4 f8 f8 ";
    const std::string drive = "c8 f16 f16 d8 f16 f16 c8 c8 d8 f16 f16 ";
    const std::string fill = "c8 f8 d8 f8 d16 d16 e16 e16 d8 v10 d16 d16 v15 ";
    // Sections from the intro to C open with a bar that has "a" in place of the first "c" and
    // close with the fill: 1 + 2 + 1 bars for the intro, 1 + 6 + 1 for the others.
    const std::string drums =
        "a8 f8 f8 f8 c8 f8 f8 f8 [" + four + "]2 " + fill +                  // intro
        "a8 f8 d8 f8 c8 c8 d8 f8 [" + beat + "]6 " + fill +                  // A
        "a8 f8 d8 f8 c8 c8 d8 f8 [" + beat + "]6 " + fill +                  // A'
        "a4 f8 f8 d4 f8 f8 [" + half + "]6 " + fill +                        // B
        "a8 f16 f16 d8 f16 f16 c8 c8 d8 f16 f16 [" + drive + "]6 " + fill +  // C
        "[c4 d4 c4 d4 ]2 c4 d4 c8 c8 d4 d16 d16 d16 d16 e16 e16 e16 e16 d8 d8 d8 v10 d16 d16 v15 ";
    song.voices.push_back(Voice{Drums(0.48f), drums});
    return Finish(song, out, "stage theme");
}

bool MakeEndingTheme(Audio* out) {
    // C major, warm and unhurried, ending on a held chord.
    Song song;
    song.bpm = 120;
    song.bars = 16;
    song.loops = false;
    song.tailSeconds = 3.0f;
    const std::string melody =
        "o5 l4 q7 "
        "e. d8 c g | d2 <b g> | c. d8 e a | g2. r | "
        "a. g8 f c | e. d8 c e | f a >c< a | g2. r | "
        "e. f8 g >c< | b. a8 g d | c. d8 e a | b2 g e | "
        "a. b8 >c< a | b. >c8 d< b | >c2< g e | q8 >c1< ";
    // At 120 beats a minute, 0.375 is again three quarters of a beat; the arpeggio's 0.25 below is
    // half a beat.
    Instrument lead = WithEcho(Lead(0.32f), 0.375f, 0.3f);
    lead.duty = 0.5f;
    lead.envelope = {0.01f, 0.25f, 0.6f, 0.25f};
    song.voices.push_back(Voice{lead, melody});
    // Fifteen moving bars and one held C make the 16. The bass splits the same way, and the drums
    // play 14 bars, a fill and one last stroke, so all the voices come to rest together.
    const std::string arps = "v12 q6 " + ArpLine("C G Am Em F C F G C G Am Em F G C", Arp::Broken8) + "q8 " +
                             ArpLine("C", Arp::Hold);
    song.voices.push_back(Voice{WithEcho(Arpeggio(0.16f), 0.25f, 0.25f), arps});
    const std::string bass =
        "q7 " + BassLine("C G Am Em F C F G C G Am Em F G C", Bass::Walk) + "q8 " + BassLine("C", Bass::Hold);
    song.voices.push_back(Voice{Bass(0.5f), bass});
    song.voices.push_back(Voice{Drums(0.32f), "v12 [c4 f8 f8 d4 f8 f8 ]14 c4 d8 d8 e8 e8 d8 d8 a1 "});
    if (!RenderSong(song, out, "ending theme")) {
        return false;
    }
    NormalisePeak(*out, kMusicPeakDb);
    // The song does not loop, so it can fade. One second fits inside the 3-second tail and leaves
    // the final chord's own bar at full level.
    FadeEnds(*out, 0.002f, 1.0f);
    return true;
}
