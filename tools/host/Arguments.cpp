/*
 * Turns the command line of the host tool into an Arguments value, or throws a usage error that
 * names what was wrong. Words are read from left to right: the first is the command, an option
 * takes the word after it, and the one other word allowed is the plug-in. Notes and parameter
 * changes are split and checked by parsers of their own as they are met. Limits that depend on
 * several options, such as a note against the render's length, are checked only after the last
 * word, so the order of options does not matter.
 */
#include "tools/host/Arguments.h"

#include "platform/vst3/HostModule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace orvik::host {

namespace {

[[noreturn]] void fail(const std::string& message) { throw vst3::HostError(vst3::kErrorUsage, message); }

double parseNumber(const std::string& text, const std::string& what)
{
    // from_chars ignores the locale and stops at the first character that does not fit. For "1.5x"
    // it stops at the x, and the comparison with the end rejects the text. It also reads "inf" and
    // "nan", which is why the value must be finite.
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        fail("'" + text + "' is not a number (" + what + ")");
    return value;
}

// A count the host hands the plug-in as an integer: a fraction is a mistake, not a
// value to round.
double parseWhole(const std::string& text, const std::string& what)
{
    const double value = parseNumber(text, what);
    if (value != std::floor(value))
        fail("the " + what + " must be a whole number, got '" + text + "'");
    return value;
}

std::string formatNumber(double value)
{
    // A stream writes 4 as "4", where std::to_string would give "4.000000".
    std::ostringstream text;
    text << value;
    return text.str();
}

std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, sep))
        parts.push_back(part);
    // getline gives no empty last part, so "60:100:0:" would come out as three. Adding it lets
    // parseNote complain about the empty length instead of the form.
    if (!text.empty() && text.back() == sep)
        parts.emplace_back();
    return parts;
}

NoteArgument parseNote(const std::string& text)
{
    const auto parts = split(text, ':');
    if (parts.size() != 4)
        fail("--note wants KEY:VELOCITY:START_S:LENGTH_S, got '" + text + "'");
    NoteArgument note;
    const double key = parseNumber(parts[0], "note key");
    const double velocity = parseNumber(parts[1], "note velocity");
    note.start = parseNumber(parts[2], "note start");
    note.length = parseNumber(parts[3], "note length");
    // Checked while still a double, because converting a value outside the range of int is
    // undefined.
    if (key < 0 || key > 127 || key != std::floor(key))
        fail("note key must be a whole number from 0 to 127, got '" + parts[0] + "'");
    if (velocity < 1 || velocity > 127 || velocity != std::floor(velocity))
        fail("note velocity must be a whole number from 1 to 127, got '" + parts[1] + "'");
    if (note.start < 0 || note.length <= 0)
        fail("note start must not be negative and its length must be positive: '" + text + "'");
    note.key = static_cast<int>(key);
    note.velocity = static_cast<int>(velocity);
    return note;
}

// "Gain=0.5@2" sets the parameter "Gain" to 0.5 at 2 seconds. Without the @ part the time stays 0.
SetArgument parseSet(const std::string& text)
{
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        fail("--set wants ID=VALUE[@TIME_S], got '" + text + "'");
    SetArgument set;
    const std::string id = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    const auto at = value.find('@');
    if (at != std::string::npos) {
        set.time = parseNumber(value.substr(at + 1), "change time");
        if (set.time < 0)
            fail("change time must not be negative: '" + text + "'");
        value = value.substr(0, at);
    }
    set.value = parseNumber(value, "parameter value");
    if (set.value < 0 || set.value > 1)
        fail("parameter values are normalised, from 0 to 1: '" + text + "'");
    // Four characters that do not start with a digit are packed into an id, the first one highest:
    // "Gain" becomes 0x4761696E. "1234" is read as a number. The cast to unsigned char keeps a
    // byte above 127 from spreading its sign over the other bits.
    if (id.size() == 4 && !std::isdigit(static_cast<unsigned char>(id[0]))) {
        set.id = 0;
        for (char c : id)
            set.id = (set.id << 8) | static_cast<unsigned char>(c);
    } else {
        const double number = parseNumber(id, "parameter id");
        // 4294967295 is the largest 32-bit id; the test comes before the cast, which could not
        // hold more.
        if (number < 0 || number > 4294967295.0 || number != std::floor(number))
            fail("'" + id + "' is not a parameter id");
        set.id = static_cast<vst3::ParamID>(number);
    }
    return set;
}

} // namespace

// Rounds to the nearest frame: 0.5 s at 44100 Hz is frame 22050.
vst3::int64 Arguments::frameAt(double seconds) const { return static_cast<vst3::int64>(std::llround(seconds * rate)); }

Arguments parseArguments(int argc, char** argv)
{
    Arguments args;
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        args.command = "help";
        return args;
    }
    args.command = words[0];
    std::size_t i = 1;
    // Moves the index on, so the loop does not see the value as a word of its own. A value may
    // start with a dash, as a negative number does.
    const auto next = [&](const std::string& option) -> const std::string& {
        if (i + 1 >= words.size())
            fail(option + " needs a value");
        return words[++i];
    };
    for (; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Block sizes are clamped so that the cast to int is defined, yet stay outside the allowed
        // range: 1e12 becomes 1000000 and is still refused below. A repeated option replaces the
        // earlier value, except that notes and changes add up.
        if (w == "--out")
            args.out = next(w);
        else if (w == "--rate")
            args.rate = parseWhole(next(w), "sample rate");
        else if (w == "--block")
            args.block = static_cast<int>(std::clamp(parseWhole(next(w), "block size"), -1.0, 1e6));
        else if (w == "--seconds")
            args.seconds = parseNumber(next(w), "length");
        else if (w == "--tempo")
            args.tempo = parseNumber(next(w), "tempo");
        else if (w == "--note")
            args.notes.push_back(parseNote(next(w)));
        else if (w == "--set")
            args.sets.push_back(parseSet(next(w)));
        else if (w == "--state-in")
            args.stateIn = next(w);
        else if (w == "--state-out")
            args.stateOut = next(w);
        else if (!w.empty() && w[0] == '-')
            fail("unknown option '" + w + "'");
        else if (args.plugin.empty())
            args.plugin = w;
        else
            fail("unexpected argument '" + w + "'");
    }
    if (args.plugin.empty())
        fail("no plug-in given");
    // The limits below hold for rendering only; other commands get these values unchecked.
    if (args.command == "render") {
        if (args.out.empty())
            fail("render needs --out FILE.wav");
        if (args.rate < 8000 || args.rate > 384000)
            fail("the sample rate must be from 8000 to 384000 Hz");
        if (args.block < 1 || args.block > 8192)
            fail("the block size must be from 1 to 8192 samples");
        if (args.seconds <= 0 || args.seconds > 600)
            fail("the length must be more than 0 and at most 600 seconds");
        if (args.tempo <= 0 || args.tempo > 999)
            fail("the tempo must be more than 0 and at most 999 BPM");
        const vst3::int64 frames = args.frameAt(args.seconds);
        // 0.00001 s at 44100 Hz is 0.441 of a frame and rounds to none.
        if (frames < 1)
            fail("the render is shorter than one sample (--seconds " + formatNumber(args.seconds) + ")");
        // Compared in frames because rounding can reach the end: in 4 s at 44100 Hz a note at
        // 3.99999 s falls on frame 176400, one past the last. Only the start is checked, so a note
        // may last beyond the end.
        for (const NoteArgument& n : args.notes)
            if (args.frameAt(n.start) >= frames)
                fail("a note starts at " + formatNumber(n.start) + " s, at or after the end of the render (" +
                     formatNumber(args.seconds) + " s)");
        for (const SetArgument& s : args.sets)
            if (args.frameAt(s.time) >= frames)
                fail("a change comes at " + formatNumber(s.time) + " s, at or after the end of the render (" +
                     formatNumber(args.seconds) + " s)");
    }
    return args;
}

} // namespace orvik::host
