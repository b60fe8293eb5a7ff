// orvik_render_set: renders a fixed set of sounds through the engine, so that two
// builds can be compared sample for sample (a change meant to keep the sound
// must leave every render bit-identical).
//
//   orvik_render_set render DIR [FILTER]   writes DIR/<case>.f32 (left, then right)
//   orvik_render_set compare DIR_A DIR_B   prints each case's largest difference
//
// The set: the default sound at three rates, every oscillator mode over several
// waves and controls, every filter model and mode alone and with the second
// filter, the mixer's second bus, every effect, envelope shapes, a full chord
// with voice stealing, and every factory preset. Each case plays the same short
// performance (a chord, a retrigger, a burst that steals voices, the wheels,
// releases) in blocks of changing length.

#include "core/params/ParameterRegistry.h"
#include "engine/APlugin.h"
#include "engine/matrix/ModuleMatrix.h"
#include "presets/Preset.h"
#include "tools/presets/FactoryPreset.h"
#include "tools/presets/PresetBuilder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using orvik::factory::FactoryPreset;
using orvik::factory::Setting;

// One render. The name becomes the file name and is what FILTER is matched against, so it must be
// unique and fit for a path. block is the size given to setBlockSize; render also plays shorter
// blocks.
struct Case {
    std::string name;
    FactoryPreset sound;
    float rate = 48000.0f;
    int block = 256;
};

// Wraps a bare list of settings in a FactoryPreset, so the hand-written cases pass through the
// same PresetBuilder as the factory library.
FactoryPreset sound(std::vector<Setting> settings) {
    FactoryPreset p;
    p.folder = "Render";
    p.name = "case";
    p.settings = std::move(settings);
    return p;
}

// Builds the whole list anew on each call. The names link two render directories: a renamed case
// counts as missing in compare until both sides have been rendered again.
std::vector<Case> renderCases() {
    std::vector<Case> cases;
    auto add = [&](const std::string& name, std::vector<Setting> settings, float rate = 48000.0f, int block = 256) {
        cases.push_back({name, sound(std::move(settings)), rate, block});
    };
    // The default sound, at three rates and block sizes, and fully polyphonic.
    add("default-48k", {});
    add("default-44k", {}, 44100.0f, 128);
    add("default-96k", {}, 96000.0f, 64);
    add("default-poly16", {{"poly", "16"}});
    add("default-mono", {{"mode", "mono_1"}, {"glide", "0.3"}});
    add("default-anticlick", {{"anticlick", "1"}, {"poly", "16"}});
    // Oscillator modes over waves and controls; a panned, unison copy breaks the
    // left-right symmetry.
    const char* types[] = {"Classic", "Noise", "FM", "AMSync", "SawPwm", "HardFM", "Vowel"};
    // Each of the seven types gives seven cases: one that leaves the wave alone, one for each of
    // these five waves and one with unison, 49 in all.
    const char* waves[] = {"Sin", "Para_2", "Bass_1", "Organ_1", "Alarm_2"};
    for (const char* type : types) {
        add(std::string("osc-") + type, {{"osc1_type", type}, {"poly", "16"}});
        for (const char* wave : waves)
            add(std::string("osc-") + type + "-" + wave,
                {{"osc1_type", type}, {"osc1_wave", wave}, {"osc1_ctrlA", "0.3"}, {"osc1_ctrlB", "0.6"},
                 {"osc1_wtmix", "0.5"}});
        add(std::string("osc-") + type + "-unison",
            {{"osc1_type", type}, {"osc1_wave", "Para_2"}, {"osc1_ucnt", "3_Voices"}, {"osc1_uwid", "0.7"},
             {"osc1_pan", "0.3"}, {"osc1_wtmix", "1"}, {"osc1_phase", "0.4"}});
    }
    add("osc-all-four", {{"mix_osc2", "0.4"}, {"mix_osc3", "0.3"}, {"mix_osc4", "0.2"}, {"osc2_type", "FM"},
                         {"osc3_type", "SawPwm"}, {"osc4_type", "Noise"}, {"osc2_oct", "1"}, {"osc3_note", "7"}});
    // Filter models and modes, alone and with the second filter.
    struct Model {
        const char* type;
        std::vector<const char*> modes;
    };
    // The last mode of each row is also the one the second filter gets in the -second case, so the
    // order matters there. The 24 modes, and three more cases for each of the six models, make 42
    // cases.
    const Model models[] = {{"Veroziza", {"LP4", "BP4", "HP4", "Peak"}},
                            {"Zadiv", {"LP1", "LP2", "LP3", "LP4"}},
                            {"Razeroz", {"LP2", "BP2", "HP2", "Notch"}},
                            {"Dizeroz", {"RedLP2", "RedLP4", "BlackLP2", "BlackLP4", "BlackHP4", "BlackBP4"}},
                            {"Combo", {"Mono_+", "Mono_-", "Stereo_+", "Stereo_-"}},
                            {"Shaper", {"Saturate", "Foldback"}}};
    for (const Model& m : models) {
        const std::vector<std::string> modes(m.modes.begin(), m.modes.end());
        for (std::size_t k = 0; k < modes.size(); ++k) {
            std::vector<Setting> s = {{"flt1_type", m.type}, {"flt1_cut", "0.45"}, {"flt1_res", "0.6"},
                                      {"poly", "16"}};
            s.push_back({"flt1_mode", modes[k]});
            add(std::string("flt-") + m.type + "-" + modes[k], s);
        }
        add(std::string("flt-") + m.type + "-stereo",
            {{"flt1_type", m.type}, {"flt1_cut", "0.6"}, {"flt1_res", "0.8"}, {"osc1_pan", "0.2"},
             {"osc1_ucnt", "2_Voices"}, {"osc1_uwid", "1"}});
        add(std::string("flt-") + m.type + "-second",
            {{"flt2_type", m.type}, {"flt2_mode", modes.back()}, {"flt2_cut", "0.4"}, {"flt2_res", "0.5"}, {"flt_balance", "0.5"},
             {"flt1_res", "0.3"}, {"flt1_cut", "0.7"}});
        add(std::string("flt-") + m.type + "-parallel",
            {{"flt2_type", m.type}, {"flt_rout", "parallel"}, {"flt2_cut", "0.3"}, {"flt_link", "on"},
             {"flt_keytrack", "0.8"}, {"mix_osc2", "0.5"}, {"osc2_mixto", "1"}, {"osc1_mixto", "0.3"}});
    }
    add("flt-off", {{"flt1_type", "off"}});
    add("flt-balance-mod", {{"flt2_type", "Zadiv"}, {"slot2_Src1", "LFO1"}, {"slot2_Trg1", "Filt_Balance"}});
    // The mixer's second bus and its controls.
    add("mix-bus2", {{"osc1_mixto", "0.7"}, {"mix_osc2", "0.5"}, {"osc2_mixto", "1"}, {"osc2_pan", "0.1"},
                     {"flt2_type", "Veroziza"}, {"flt2_cut", "0.3"}});
    // Oscillator 2 is turned up as well as muted, so a mute that stopped working would show in the
    // render.
    add("mix-mute", {{"mix_osc2", "0.6"}, {"osc2_mute", "on"}, {"osc1_pan", "0.8"}});
    add("mix-modulated", {{"slot2_Src1", "LFO1"}, {"slot2_Trg1", "Osc1_Amp"}, {"slot3_Src1", "Env2"},
                          {"slot3_Trg1", "Osc1_Pan"}});
    // Envelopes.
    add("env-shapes", {{"env1_att", "0.3"}, {"env1_dec", "0.4"}, {"env1_sus", "0.4"}, {"env1_slt", "0.5"},
                       {"env1_sll", "0.8"}, {"env1_rel", "0.3"}, {"env1_att_crv", "Exp"}, {"poly", "16"}});
    add("env-curves", {{"env1_att", "0.2"}, {"env1_dec", "0.3"}, {"env1_sus", "0.6"}, {"env1_att_crv", "Pow"},
                       {"env1_dec_crv", "Pow"}, {"env1_rel_crv", "Exp1"}, {"env1_rel", "0.2"}});
    // Effects.
    add("fx-shaper", {{"shp_wet", "0.7"}, {"shp_drive", "0.6"}, {"shp_bit", "0.5"}});
    add("fx-phaser", {{"phs_wet", "0.6"}, {"phs_pre", "on"}});
    add("fx-chorus", {{"chr_wet", "0.5"}});
    add("fx-delay", {{"del_wet", "0.5"}, {"del_sync", "off"}});
    add("fx-compressor", {{"x-comp", "0.7"}});
    add("fx-equalizer", {{"eq_power", "on"}, {"eq_low_lev", "0.8"}, {"eq_hi_lev", "0.2"}});
    add("fx-output", {{"warm", "off"}, {"boost", "off"}, {"soft", "on"}, {"volume", "0.8"}});
    for (const char* mode : {"plate1", "plate2", "hall", "sparkles", "ambience", "dmension", "aura"})
        add(std::string("fx-reverb-") + mode, {{"rev_wet", "0.5"}, {"rev_mode", mode}});
    // The factory library.
    for (const FactoryPreset& p : orvik::factory::factoryLibrary()) {
        std::string name = "preset-" + p.folder + "-" + p.name;
        // Everything but letters, digits and '-' becomes '_', so a slash or space in a preset name
        // cannot alter the path: "A/B 1" turns into "A_B_1". The cast is needed because isalnum is
        // undefined for negative char values.
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }, '_');
        cases.push_back({name, p, 48000.0f, 256});
    }
    return cases;
}

// The performance every case plays: events at sample times.
struct Event {
    double seconds;
    enum Kind { On, Off, Wheel, Bend } kind;
    // On reads note and velocity, Off only note, Wheel and Bend only value.
    int note;
    int velocity;
    float value;
};

// Builds the list once and shares it between all cases. It must stay sorted by time, since render
// walks it with one index that only moves forward. Events with equal times are sent in list order,
// which puts the Off of note 60 at 0.3 s before its new On.
const std::vector<Event>& performance() {
    static const std::vector<Event> events = [] {
        std::vector<Event> e = {
            {0.0, Event::On, 48, 100, 0}, {0.0, Event::On, 55, 80, 0},   {0.0, Event::On, 60, 127, 0},
            {0.01, Event::On, 64, 60, 0}, {0.15, Event::On, 67, 90, 0},  {0.15, Event::On, 71, 110, 0},
            {0.2, Event::Wheel, 0, 0, 0.6f}, {0.3, Event::Off, 60, 0, 0}, {0.3, Event::On, 60, 70, 0},
            {0.35, Event::Bend, 0, 0, 0.4f}, {0.45, Event::Off, 48, 0, 0}, {0.45, Event::Off, 55, 0, 0},
            {0.5, Event::Bend, 0, 0, 0.0f},
        };
        for (int k = 0; k < 14; ++k) // a burst past the voice count
            e.push_back({0.5 + 0.004 * k, Event::On, 72 + k, 40 + 5 * k, 0});
        for (int note : {60, 64, 67, 71})
            e.push_back({0.7, Event::Off, note, 0, 0});
        // Releases the burst one note at a time, 10 ms apart, the last at 0.88 s. That leaves 0.32
        // s of the render for release and effect tails.
        for (int k = 0; k < 14; ++k)
            e.push_back({0.75 + 0.01 * k, Event::Off, 72 + k, 0, 0});
        return e;
    }();
    return events;
}

constexpr double kSeconds = 1.2;

// Activated as the core activates an engine, then played.
std::vector<float> render(const Case& c, const orvik::factory::PresetBuilder& builder) {
    const std::unique_ptr<orvik::Preset> preset = builder.build(c.sound);
    const float* values = preset->values();
    // A new engine for each case, so that no voice or effect tail of the case before sounds in
    // this one.
    orvik::APlugin engine;
    engine.setBlockSize(c.block);
    engine.setSampleRate(c.rate);
    engine.setTempo(120.0f);
    for (int i = 0; i < orvik::kParameterCount; ++i)
        engine.setParameter(i, values[i]);
    // Comes after the loop above, so that the matrix is rebuilt with this preset's parameters
    // already set.
    engine.matrix().rebuild();
    engine.clearArpBuffer();
    engine.resetVoiceEventQueues();
    // One block is played before the performance and its output thrown away. It still advances the
    // engine, so leaving it out or changing its length could change every render.
    std::vector<float> warm(2 * static_cast<std::size_t>(c.block));
    float* w[2] = {warm.data(), warm.data() + c.block};
    engine.processBlock(w, c.block);

    // 1.2 s at 48 kHz is 57600 frames. out holds all the left samples, then all the right ones, so
    // the right channel's pointer below starts total samples later.
    const int total = static_cast<int>(kSeconds * c.rate);
    std::vector<float> out(2 * static_cast<std::size_t>(total));
    const std::vector<Event>& events = performance();
    std::size_t next = 0;
    // Blocks of changing length, some not a multiple of four.
    const int pattern[] = {c.block, c.block, c.block / 2 + 3, c.block, 37, c.block, c.block - 1, 1};
    int done = 0;
    for (int b = 0; done < total; ++b) {
        // Cutting to total - done ends the render exactly: at 48 kHz and 256, one round of the
        // pattern is 1448 frames, 39 rounds make 56472, and the last block gets 192. Cutting to
        // c.block keeps entries such as 37 within the size given to setBlockSize if a case uses a
        // smaller one.
        const int n = std::min({pattern[b % 8], total - done, c.block});
        bool any = false;
        // Takes the events that fall inside this block; one exactly at done + n waits for the
        // next. The event at 0.01 s is sample 480 at 48 kHz: the first block ends at 256, so it
        // goes out in the second with offset 224.
        for (; next < events.size() && static_cast<int>(events[next].seconds * c.rate) < done + n; ++next) {
            // Done once in a block that has events, ahead of the first; doing it at each event
            // could discard those just sent.
            if (!any) {
                engine.clearArpBuffer();
                engine.resetVoiceEventQueues();
                any = true;
            }
            const Event& e = events[next];
            const int offset = std::max(0, static_cast<int>(e.seconds * c.rate) - done);
            switch (e.kind) {
            case Event::On: engine.noteOn(offset, e.note, e.velocity); break;
            case Event::Off: engine.noteOff(offset, e.note); break;
            case Event::Wheel: engine.midiController(1, e.value, offset, 0.0f); break;
            // The bend is passed twice, mapped from -1..1 to 0..1 and as it is: 0.4 gives 0.7, and
            // the return to 0 gives 0.5.
            case Event::Bend: engine.midiController(65, 0.5f + 0.5f * e.value, offset, e.value); break;
            }
        }
        float* o[2] = {out.data() + done, out.data() + total + done};
        engine.processBlock(o, n);
        done += n;
    }
    return out;
}

// Returns an empty vector when the file cannot be opened, which compareAll counts as missing. The
// length comes from the file size, without any bytes past the last whole float.
std::vector<float> readFloats(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> v;
    if (!in)
        return v;
    in.seekg(0, std::ios::end);
    v.resize(static_cast<std::size_t>(in.tellg()) / sizeof(float));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(float)));
    return v;
}

// Renders the cases whose name contains filter anywhere; an empty filter takes them all. "osc-FM"
// matches osc-FM-Sin but not osc-HardFM-Sin.
int renderAll(const std::filesystem::path& dir, const std::string& filter) {
    std::filesystem::create_directories(dir);
    orvik::factory::PresetBuilder builder;
    int count = 0;
    for (const Case& c : renderCases()) {
        if (!filter.empty() && c.name.find(filter) == std::string::npos)
            continue;
        const std::vector<float> out = render(c, builder);
        std::ofstream file(dir / (c.name + ".f32"), std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(float)));
        ++count;
    }
    std::printf("rendered %d cases into %s\n", count, dir.c_str());
    return 0;
}

// The first directory decides which files are compared. The result becomes the exit code: 0 when
// no file differs or is missing, otherwise 1.
int compareAll(const std::filesystem::path& a, const std::filesystem::path& b) {
    int identical = 0, differing = 0, missing = 0;
    double worst = -1000.0;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(a))
        files.push_back(entry.path().filename());
    // directory_iterator promises no order; sorting keeps two reports easy to compare.
    std::sort(files.begin(), files.end());
    for (const auto& name : files) {
        const std::vector<float> x = readFloats(a / name), y = readFloats(b / name);
        if (y.empty() || x.size() != y.size()) {
            std::printf("%-48s missing or of another length\n", name.c_str());
            ++missing;
            continue;
        }
        double peak = 0.0, diff = 0.0;
        std::size_t bits = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            peak = std::max(peak, std::fabs(static_cast<double>(x[i])));
            diff = std::max(diff, std::fabs(static_cast<double>(x[i]) - y[i]));
            // Compared by bit pattern, so 0.0 and -0.0 count as different although their
            // difference is 0.
            bits += std::bit_cast<uint32_t>(x[i]) != std::bit_cast<uint32_t>(y[i]) ? 1 : 0;
        }
        if (bits == 0) {
            ++identical;
            continue;
        }
        ++differing;
        // A largest difference of 0.001 gives -60 dBFS. When diff is 0 the logarithm would be
        // minus infinity, so -1000 takes its place.
        const double db = diff > 0.0 ? 20.0 * std::log10(diff) : -1000.0;
        worst = std::max(worst, db);
        std::printf("%-48s %zu samples differ, largest difference %.1f dBFS (peak %.3f)\n", name.c_str(), bits, db,
                    peak);
    }
    std::printf("%d identical, %d differing (worst %.1f dBFS), %d missing\n", identical, differing, worst, missing);
    return differing + missing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "render") == 0)
        return renderAll(argv[2], argc > 3 ? argv[3] : "");
    // compare takes exactly two directories. A wrong call ends with 2, which keeps it apart from
    // the 1 of a comparison that found differences.
    if (argc == 4 && std::strcmp(argv[1], "compare") == 0)
        return compareAll(argv[2], argv[3]);
    std::fprintf(stderr, "usage: orvik_render_set render DIR [FILTER] | compare DIR_A DIR_B\n");
    return 2;
}
