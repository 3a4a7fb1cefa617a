/*
 * Parses note-list text into a Song in one pass, line by line. Reader::read strips comments,
 * splits each line into words with bar lines as separate words, and hands the words to statement.
 * At the top level, statement sets song fields, adds voices, opens a section or places sections on
 * the song. Inside an open section, lines are only collected as words per track; closeSection then
 * compiles each track through barsOf, note and pitch or drum into notes timed from the section's
 * start, checking bar lengths and ties. A song line copies a closed section's notes onto the song,
 * shifted by the song's running length.
 */
#include "NoteList.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace synth {

namespace {

// With 96 ticks a beat this is 384, so a /8 note is 48 ticks and a /12 note is 32.
constexpr int kTicksPerWhole = 4 * kTicksPerBeat;

// A word of a section line, with the line it came from, so errors raised when the section closes
// still name the right line.
struct Word {
    std::string text;
    int line;
};

// A section as written: each track's words, in the order of its lines.
struct Section {
    std::string name;
    int line = 0;
    // Keyed by index into song_.tracks, so tracks compile in voice order; a voice with no line in
    // the section has no entry.
    std::map<int, std::vector<Word>> words;  // by track
    std::vector<NoteEvent> notes;            // relative to the section's start
    // Ticks, set when the section closes; it stays 0 while the section is open.
    int length = 0;
};

// Keeps the parse state across lines: the song being filled, the current line number, the sections
// read so far and the one still open.
class Reader {
public:
    explicit Reader(Song& song) : song_(song) {}

    // Stops at the first failing statement, leaving error_ set and the song partly filled.
    bool read(const std::string& text) {
        std::istringstream lines(text);
        std::string raw;
        while (std::getline(lines, raw)) {
            line_++;
            // Everything from the first # on is dropped; a line without # is kept whole.
            raw = raw.substr(0, raw.find('#'));
            // A bar line may touch its notes: "| c4/4 |" and "|c4/4|" are alike.
            std::string spaced;
            for (char c : raw)
                spaced += c == '|' ? std::string(" | ") : std::string(1, c);
            std::istringstream in(spaced);
            std::vector<std::string> words;
            for (std::string w; in >> w;)
                words.push_back(w);
            // Blank and comment-only lines give no words and are skipped.
            if (!words.empty() && !statement(words)) return false;
        }
        // Checked only after the last line, since a section may run over any number of lines.
        if (open_) return fail(open_->line, "section " + open_->name + " has no end");
        // A song line that names only sections without bars also leaves the length at 0 and fails
        // here.
        if (song_.length == 0) return fail(line_, "no song line, or only empty sections");
        return true;
    }

    const std::string& error() const { return error_; }

private:
    // Always returns false, so callers can write return fail(...).
    bool fail(int line, const std::string& what) {
        error_ = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    // Accepts only text that strtod reads to its end, so "3x" fails; empty text is rejected too.
    static bool number(const std::string& text, double* value) {
        char* end = nullptr;
        *value = std::strtod(text.c_str(), &end);
        return !text.empty() && *end == '\0';
    }

    // Linear search by name; voice() keeps names unique, so the first match is the only one.
    int trackNamed(const std::string& name) const {
        for (size_t i = 0; i < song_.tracks.size(); i++) {
            if (song_.tracks[i].name == name) return int(i);
        }
        return -1;
    }

    // Inside a section every line must be a track line or end, so a top-level keyword such as
    // tempo fails there as an unknown voice.
    bool statement(const std::vector<std::string>& w) {
        const std::string& key = w[0];
        if (open_) {
            if (key == "end" && w.size() == 1) return closeSection();
            const int track = trackNamed(key);
            if (track < 0) return fail(line_, "no voice named " + key);
            // A line's end ends its last bar too.
            for (size_t i = 1; i < w.size(); i++)
                open_->words[track].push_back({w[i], line_});
            // Several lines for one track in a section continue the same word list; the empty bars
            // this can make are dropped in barsOf.
            open_->words[track].push_back({"|", line_});
            return true;
        }
        double value = 0;
        // Each setting takes one positive number; zero, negative or unreadable values fall through
        // to the final cannot-read error.
        if ((key == "tempo" || key == "beats" || key == "peak" || key == "tail") && w.size() == 2 &&
            number(w[1], &value) && value > 0) {
            if (key == "tempo") song_.tempo = value;
            // Read when each later section closes, so a beats line affects only sections ended
            // after it.
            if (key == "beats") song_.beats = int(value);
            if (key == "peak") song_.peak = std::min(value, 1.0);
            if (key == "tail") song_.tail = value;
            return true;
        }
        if (key == "loop" && w.size() == 1) {
            song_.loop = true;
            return true;
        }
        if (key == "voice") return voice(w);
        // open_ points into sections_; nothing is appended to sections_ while a section is open,
        // so the pointer stays valid.
        if (key == "section" && w.size() == 2) {
            sections_.push_back({w[1], line_, {}, {}, 0});
            open_ = &sections_.back();
            return true;
        }
        // Only reachable outside a section, so every section it finds is already compiled; several
        // song lines append one after another.
        if (key == "song") {
            for (size_t i = 1; i < w.size(); i++) {
                // With two sections of one name, the first is used.
                auto found = std::find_if(sections_.begin(), sections_.end(),
                                          [&](const Section& s) { return s.name == w[i]; });
                if (found == sections_.end()) return fail(line_, "no section named " + w[i]);
                for (NoteEvent note : found->notes) {
                    // If intro is 768 ticks long, a verse note at tick 0 lands at tick 768.
                    note.start += song_.length;
                    song_.notes.push_back(note);
                }
                song_.length += found->length;
            }
            return true;
        }
        return fail(line_, "cannot read \"" + key + "\" here");
    }

    // Expects voice, a name and an instrument, then option-value pairs, so the word count is odd
    // and at least three; an option given twice keeps the later value.
    bool voice(const std::vector<std::string>& w) {
        if (w.size() < 3 || w.size() % 2 == 0)
            return fail(line_, "voice <track> <instrument> [level|pan|echo <number>]...");
        Track track;
        track.name = w[1];
        if (trackNamed(track.name) >= 0) return fail(line_, "a second voice named " + track.name);
        // A kit track keeps the default voice; each drum note sets its own.
        track.drums = w[2] == "kit";
        if (!track.drums && !voiceNamed(w[2], &track.voice))
            return fail(line_, "no instrument named " + w[2]);
        for (size_t i = 3; i + 1 < w.size(); i += 2) {
            double value = 0;
            if (!number(w[i + 1], &value)) return fail(line_, w[i + 1] + " is not a number");
            if (w[i] == "level")
                track.level = value;
            else if (w[i] == "pan")
                track.pan = std::clamp(value, -1.0, 1.0);
            else if (w[i] == "echo")
                track.echo = std::clamp(value, 0.0, 0.9);
            else
                return fail(line_, "a voice has no " + w[i]);
        }
        song_.tracks.push_back(track);
        return true;
    }

    // open_ is cleared before any compile can fail. Every track must give as many bars as the
    // tracks before it in index order; a mismatch is reported on the first word of the later
    // track.
    bool closeSection() {
        Section& s = *open_;
        open_ = nullptr;
        int bars = -1;
        for (const auto& [track, words] : s.words) {
            int trackBars = 0;
            if (!compileTrack(s, track, words, &trackBars)) return false;
            if (bars >= 0 && trackBars != bars) {
                return fail(words.front().line, "track " + song_.tracks[size_t(track)].name +
                                                    " has " + std::to_string(trackBars) +
                                                    " bars in section " + s.name + ", the others " +
                                                    std::to_string(bars));
            }
            bars = trackBars;
        }
        // With no track lines bars stays -1, giving length 0; 2 bars with beats 4 give 2*4*96 =
        // 768 ticks.
        s.length = std::max(0, bars) * song_.beats * kTicksPerBeat;
        return true;
    }

    // The track's words, cut into bars, with % standing for the bar before.
    bool barsOf(const std::vector<Word>& words, std::vector<std::vector<Word>>* bars) {
        std::vector<Word> bar;
        // Empty bars are never kept, so "| |" or a line ending in | adds nothing.
        auto close = [&]() {
            if (!bar.empty()) bars->push_back(bar);
            bar.clear();
        };
        for (const Word& w : words) {
            if (w.text == "|") {
                close();
            } else if (w.text == "%") {
                // % must come right after a bar line and needs an earlier bar in this track; a run
                // of % repeats that same bar.
                if (!bar.empty() || bars->empty())
                    return fail(w.line, "% stands alone in a bar, after another bar");
                bars->push_back(bars->back());
            } else {
                bar.push_back(w);
            }
        }
        close();
        return true;
    }

    // Walks the bars word by word, keeping the running tick and the current duration, which starts
    // at a quarter note for each track and carries across bars. A tied note is stored once and
    // lengthened by each note tied into it.
    bool compileTrack(Section& s, int track, const std::vector<Word>& words, int* barCount) {
        std::vector<std::vector<Word>> bars;
        if (!barsOf(words, &bars)) return false;
        const Track& t = song_.tracks[size_t(track)];
        int tick = 0, duration = kTicksPerBeat;
        std::vector<size_t> tied;  // notes of the section still held by a tie
        for (const std::vector<Word>& bar : bars) {
            const int barStart = tick;
            for (const Word& w : bar) {
                std::vector<NoteEvent> chord;
                bool tie = false;
                if (!note(w, t, &duration, &chord, &tie)) return false;
                // The word after a tie must be a chord of the same pitches in the same order; its
                // notes are not added, their duration only lengthens the held ones. A rest has no
                // notes, so it fails here.
                if (!tied.empty()) {
                    bool same = chord.size() == tied.size();
                    for (size_t i = 0; same && i < tied.size(); i++)
                        same = s.notes[tied[i]].pitch == chord[i].pitch;
                    if (!same) return fail(w.line, "a tie into a different note: " + w.text);
                    for (size_t i : tied)
                        s.notes[i].length += duration;
                    // A further ~ carries the tie on into the next word.
                    if (!tie) tied.clear();
                } else {
                    for (NoteEvent& n : chord) {
                        n.track = track;
                        n.start = tick;
                        n.length = duration;
                        // These indices into s.notes stay valid because notes are only appended.
                        if (tie) tied.push_back(s.notes.size());
                        s.notes.push_back(n);
                    }
                }
                tick += duration;
            }
            // With beats 4 a bar wants 384 ticks: c4/4 e4 g4 c5 fills it, c4/4 e4 g4 holds only
            // 288.
            const int held = tick - barStart, wanted = song_.beats * kTicksPerBeat;
            if (held != wanted) {
                return fail(bar.front().line, "a bar of " + t.name + " holds " +
                                                  std::to_string(held) + " ticks, not " +
                                                  std::to_string(wanted) + " (from \"" +
                                                  bar.front().text + "\")");
            }
        }
        // Ties may cross bar lines, but not the end of the track's words in the section.
        if (!tied.empty()) return fail(words.back().line, "a tie at the end of section " + s.name);
        *barCount = int(bars.size());
        return true;
    }

    // One word: a note, a chord, a rest or drums, with its length and marks.
    bool note(const Word& w, const Track& t, int* duration, std::vector<NoteEvent>* chord,
              bool* tie) {
        // Trailing marks are stripped first, in any order, so they come after the length: c4/8~!
        // is read, c4!/8 is not. Each ! multiplies the level by 1.3 and each ? by 0.55, so !!
        // gives 1.69.
        std::string text = w.text;
        double level = 1.0;
        while (!text.empty() && std::string("~!?").find(text.back()) != std::string::npos) {
            if (text.back() == '~') *tie = true;
            if (text.back() == '!') level *= 1.3;
            if (text.back() == '?') level *= 0.55;
            text.pop_back();
        }
        const size_t slash = text.find('/');
        if (slash != std::string::npos) {
            const std::string length = text.substr(slash + 1);
            const size_t dots = length.find('.');
            // The number before any dots must divide 384, so /5 fails and /12 gives 32.
            const int division = std::atoi(length.substr(0, dots).c_str());
            if (division <= 0 || kTicksPerWhole % division != 0)
                return fail(w.line, "no such length: " + w.text);
            // Each dot adds half the previous addition: /4. is 96+48 = 144 and /4.. is 144+24 =
            // 168. A dot that would need half of an odd number fails, as /128. (3 ticks) does.
            int ticks = kTicksPerWhole / division, add = ticks;
            for (size_t i = dots; i != std::string::npos && i < length.size(); i++) {
                if (length[i] != '.' || add % 2 != 0)
                    return fail(w.line, "no such length: " + w.text);
                add /= 2;
                ticks += add;
            }
            *duration = ticks;
            text = text.substr(0, slash);
        }
        // A rest adds no notes, but compileTrack still advances the tick by its duration.
        if (text == "r") {
            if (*tie) return fail(w.line, "a rest cannot be tied");
            return true;
        }
        std::istringstream parts(text);
        // Each + part is one note of the chord; an empty part, as in c4++e4, fails.
        for (std::string part; std::getline(parts, part, '+');) {
            NoteEvent n;
            n.level = level;
            n.voice = t.voice;
            if (t.drums ? !drum(part, &n) : !pitch(part, &n))
                return fail(w.line, "cannot read the note " + w.text);
            chord->push_back(n);
        }
        // A word with nothing before its slash, such as /8, gives no parts and fails here.
        return !chord->empty() || fail(w.line, "an empty note");
    }

    static bool drum(const std::string& part, NoteEvent* n) {
        // Reads exactly one letter, handed to drumLettered with the note's voice; a drum note
        // keeps pitch 0.
        return part.size() == 1 && drumLettered(part[0], &n->voice);
    }

    static bool pitch(const std::string& part, NoteEvent* n) {
        static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
        // Needs a letter from a to g and at least an octave digit.
        if (part.size() < 2 || part[0] < 'a' || part[0] > 'g') return false;
        int semitone = kSemitones[part[0] - 'a'];
        size_t i = 1;
        // After the letter, # raises and b lowers by a semitone: bb3 is B flat in octave 3.
        if (part[i] == '#') {
            semitone++;
            i++;
        } else if (part[i] == 'b' && i + 1 < part.size()) {
            semitone--;
            i++;
        }
        const std::string octave = part.substr(i);
        if (octave.empty() || octave.find_first_not_of("0123456789") != std::string::npos)
            return false;
        // c4 is 12*5+0 = 60, a4 is 12*5+9 = 69 and bb3 is 12*4+10 = 58.
        n->pitch = 12 * (std::atoi(octave.c_str()) + 1) + semitone;
        return true;
    }

    Song& song_;
    std::string error_;
    // Becomes 1 on the first line read.
    int line_ = 0;
    std::vector<Section> sections_;
    // Null at the top level; otherwise the section collecting track lines.
    Section* open_ = nullptr;
};

}  // namespace

// Clears the song first. On failure the song keeps what was read before the error and error gets
// the message; on success error is untouched.
bool parseNoteList(const std::string& text, Song* song, std::string* error) {
    *song = Song{};
    Reader reader(*song);
    if (reader.read(text)) return true;
    *error = reader.error();
    return false;
}

}  // namespace synth
