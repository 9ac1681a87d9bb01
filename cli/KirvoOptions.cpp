/*
 * Turns the command line into a checked KirvoOptions or ends in an exception. ParseOptions starts
 * from the default texts, walks the arguments from left to right and looks each name up in two
 * tables, one for flags and one for options with a value, whose small functions write the fields.
 * It also collects the names given, because a field that holds its default cannot show whether the
 * user asked for it. Only after the last argument do CheckModeOptions and LinesAsked run on the
 * fields and names together, so the order of options on the command line does not affect the rules
 * between them.
 */
#include "KirvoOptions.h"

#include "WholeNumber.h"

#include <cctype>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

namespace kirvo::cli {
namespace {

// Whether path's name ends in "." and suffix (lower case), in any case.
bool HasSuffix(const std::string& path, const std::string& suffix) {
    // The last dot of the whole path counts, so "a.b.PNG" gives "png", while "dir.png/run" gives
    // "png/run" and matches nothing. A path without a dot gives an empty suffix.
    const auto dot = path.rfind('.');
    std::string own = dot == std::string::npos ? "" : path.substr(dot + 1);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for bytes above 127.
    for (char& c : own) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return own == suffix;
}

// A picture file named .png, .svg or .pdf, in any case.
std::string CheckedPicturePath(const std::string& path) {
    // Checked while parsing, so a wrong file kind is refused before anything is run. The path
    // itself keeps the case the user typed.
    if (!HasSuffix(path, "png") && !HasSuffix(path, "svg") && !HasSuffix(path, "pdf")) {
        throw UsageError("--image takes a .png, .svg or .pdf file, not '" + path + "'");
    }
    return path;
}

// Matches the exact lower-case words. A new part needs a line here, its word in the message below
// and an entry in UsageText.
FigurePart ParsePart(const std::string& text) {
    if (text == "window") return FigurePart::Window;
    if (text == "plot") return FigurePart::Plot;
    if (text == "chart") return FigurePart::Chart;
    if (text == "theory") return FigurePart::Theory;
    if (text == "replicates") return FigurePart::Replicates;
    throw UsageError("--image-part takes window, plot, chart, theory or replicates, not '" + text + "'");
}

// Compares text with KernelName of each listed kernel, so the accepted spellings are those
// KernelName gives. The message at the end repeats them by hand and must grow with the list.
SamplingKernel ParseKernel(const std::string& text) {
    for (auto kernel : {SamplingKernel::Portable, SamplingKernel::Avx2, SamplingKernel::Avx512, SamplingKernel::Neon,
                        SamplingKernel::Simd128}) {
        if (text != KernelName(kernel)) continue;
        // Support is asked only after the name matched: a known kernel this processor lacks gets
        // its own message, and only an unknown word falls through to the list of names.
        if (!KernelSupported(kernel)) throw UsageError("this processor cannot run the " + text + " kernel");
        return kernel;
    }
    throw UsageError("--kernel takes portable, avx2, avx512, neon or simd128, not '" + text + "'");
}

using ValueSetter = std::function<void(KirvoOptions&, const std::string&)>;
using FlagSetter = std::function<void(KirvoOptions&)>;

// The options that take a value, each with the function that stores it. The map is built at the
// first call and then shared, so the iterators from find and end in ParseOptions belong to the
// same object. The four parameter texts are stored as typed, without conversion here; the other
// setters convert or check their value, except --pool, which keeps its file name.
const std::map<std::string, ValueSetter>& ValueOptions() {
    static const std::map<std::string, ValueSetter> options = {
        {"--demes", [](KirvoOptions& o, const std::string& v) { o.Texts.DemeCount = v; }},
        {"--size", [](KirvoOptions& o, const std::string& v) { o.Texts.DemeSize = v; }},
        {"--initial-q", [](KirvoOptions& o, const std::string& v) { o.Texts.InitialQ = v; }},
        {"--generations", [](KirvoOptions& o, const std::string& v) { o.Texts.Generations = v; }},
        {"--seed", [](KirvoOptions& o, const std::string& v) {
             o.Seed = ReadSeed(v);
         }},
        {"--kernel", [](KirvoOptions& o, const std::string& v) { o.Kernel = ParseKernel(v); }},
        {"--every", [](KirvoOptions& o, const std::string& v) {
             // The upper limit is the largest value the field can hold. LinePrinter::ShowSummary
             // takes the generation modulo Every, so Every must stay at least 1.
             o.Every = ReadCount("--every", v, std::numeric_limits<std::uint32_t>::max());
         }},
        {"--replicates", [](KirvoOptions& o, const std::string& v) {
             o.Replicates = ReadCount("--replicates", v, kMaxReplicates);
         }},
        {"--pool", [](KirvoOptions& o, const std::string& v) { o.Pool = v; }},
        {"--threads", [](KirvoOptions& o, const std::string& v) {
             // The field's default of 0 stands for every core, which is what remains when the
             // option is not given.
             o.Threads = ReadCount("--threads", v, kMaxThreads);
         }},
        {"--image", [](KirvoOptions& o, const std::string& v) { o.Image = CheckedPicturePath(v); }},
        {"--image-scale", [](KirvoOptions& o, const std::string& v) {
             o.ImageScale = ReadCount("--image-scale", v, kMaxImageScale);
         }},
        {"--image-part", [](KirvoOptions& o, const std::string& v) { o.ImagePart = ParsePart(v); }},
    };
    return options;
}

// The options without a value. Each one only sets its field: --help and --version do not stop the
// parsing, so the other arguments are still read and checked.
const std::map<std::string, FlagSetter>& FlagOptions() {
    static const std::map<std::string, FlagSetter> options = {
        {"--demes-q", [](KirvoOptions& o) { o.DemesQ = true; }},
        {"--csv", [](KirvoOptions& o) { o.Csv = true; }},
        {"--csv-comments", [](KirvoOptions& o) { o.CsvComments = true; }},
        {"--theory", [](KirvoOptions& o) { o.Theory = true; }},
        {"--dry-run", [](KirvoOptions& o) { o.DryRun = true; }},
        {"--help", [](KirvoOptions& o) { o.Help = true; }},
        {"--version", [](KirvoOptions& o) { o.Version = true; }},
    };
    return options;
}

// Refuses with --pool an option it would ignore: its links name the runs.
void CheckPoolOptions(const std::set<std::string>& given) {
    // Options absent from this list stay allowed beside --pool, among them --csv, --threads,
    // --image and --image-scale. A new option that shapes a single run belongs here.
    for (const char* option : {"--demes", "--size", "--initial-q", "--generations", "--seed", "--replicates",
                               "--every", "--demes-q", "--theory", "--csv-comments", "--dry-run", "--kernel",
                               "--image-part"}) {
        // The test is on the name, so "--size 20" is refused although 20 is the default. With
        // several such options the message names the first in the list's order, not the command
        // line's.
        if (given.count(option) != 0) {
            throw UsageError(std::string("--pool replays the runs its links name: no ") + option);
        }
    }
}

// Refuses an option that the chosen mode would ignore; given: the options named.
void CheckModeOptions(const KirvoOptions& options, const std::set<std::string>& given) {
    // Asks whether the option was typed, whatever its value: "--every 1" beside --replicates is
    // refused although 1 is the default.
    const auto named = [&](const char* option) { return given.count(option) != 0; };
    // Comes first, so that the checks below never see --pool together with --replicates or
    // --image-part.
    if (options.Pool) CheckPoolOptions(given);
    if (options.Replicates && (named("--theory") || named("--demes-q") || named("--every"))) {
        throw UsageError("--replicates prints one line per replicate: no --theory, --demes-q or --every");
    }
    // A figure shows one run or one experiment, never the one for the other.
    const bool experimentFigure = options.ImagePart == FigurePart::Replicates;
    // ImagePart is Window unless set, so --replicates with --image alone is refused too: the user
    // must write "--image-part replicates".
    if (options.Replicates && options.Image && !experimentFigure) {
        throw UsageError("--replicates draws the experiment: --image with --image-part replicates");
    }
    // Does not ask for Image, so "--image-part replicates" on its own gets this message and not
    // the later one about --image.
    if (!options.Replicates && experimentFigure) {
        throw UsageError("--image-part replicates draws an experiment: only with --replicates");
    }
    // Both the replicates and the pool may use several threads, hence the two exceptions.
    if (!options.Replicates && !options.Pool && named("--threads")) {
        throw UsageError("a single run takes one thread: no --threads without --replicates or --pool");
    }
    // Scale and part have defaults, so only the names given can tell that the user set them
    // without a figure.
    if (!options.Image && (named("--image-scale") || named("--image-part"))) {
        throw UsageError("--image-scale and --image-part shape the figure: only with --image");
    }
    // Image can be dereferenced only because the check above has already thrown when --image-scale
    // came without --image. Keep the two in this order.
    if (named("--image-scale") && !HasSuffix(*options.Image, "png")) {
        throw UsageError("--image-scale sets a PNG's pixels; an .svg or .pdf figure is drawn in vectors");
    }
}

// Whether the run's lines are printed: --image alone writes only the figure,
// so that "kirvo --image x.png | head" has nothing to cut short; an option
// that shapes the lines asks for them.
bool LinesAsked(const KirvoOptions& options, const std::set<std::string>& given) {
    // Without a figure the lines are the output, so they are printed whichever options were given.
    if (!options.Image) return true;
    for (const char* option : {"--csv", "--csv-comments", "--demes-q", "--theory", "--every"}) {
        if (given.count(option) != 0) return true;
    }
    return false;
}

}  // namespace

// The values go by position into the fields of ParameterTexts: demes, size, initial Q,
// generations. A separator of "," gives "0,5" for the third.
ParameterTexts DefaultTexts(const std::string& decimalSeparator) {
    return {"10", "20", "0" + decimalSeparator + "5", "100"};
}

// The setters assign, so an option given twice keeps its last value. ReadPair in RunLink.cpp also
// calls this, with a lone --seed, to read a link's seed.
KirvoOptions ParseOptions(const std::vector<std::string>& arguments, const std::string& decimalSeparator) {
    KirvoOptions options;
    options.Texts = DefaultTexts(decimalSeparator);
    std::set<std::string> given;  // the options named, without their values
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Both "--size 20" and "--size=20"; a text may itself start with "-".
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // Cuts at the first "=", so a value may contain more of them. "--size=20" has its "="
            // at index 6: the value becomes "20" and the name shrinks to "--size". The value must
            // be copied before the resize drops it. "--size=" gives an empty value, which is not a
            // missing one.
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // Recorded after the cut, so both spellings leave the same name for the later checks. An
        // unknown name is recorded too, but it throws below before the set is used.
        given.insert(name);
        // A flag written with a value, such as "--csv=1", does not match here; it is not in the
        // value table either and ends as an unknown option.
        if (const auto flag = FlagOptions().find(name); flag != FlagOptions().end() && !value) {
            flag->second(options);
            continue;
        }
        const auto setter = ValueOptions().find(name);
        // Quotes the argument as typed, with any "=value", and so has to stand before i moves on
        // to the value.
        if (setter == ValueOptions().end()) throw UsageError("unknown option '" + arguments[i] + "'");
        if (!value) {
            if (i + 1 >= arguments.size()) throw UsageError(name + " needs a value");
            // Takes the next argument whatever it looks like, which lets "--pool -" and
            // "--initial-q -1" through to their setters. It also means that "--pool --csv" reads
            // "--csv" as the file name. Advancing i keeps the value from being read as an option.
            value = arguments[++i];
        }
        setter->second(options, *value);
    }
    // Needs the complete set of names and the final fields, so it cannot move into the loop.
    CheckModeOptions(options, given);
    options.Lines = LinesAsked(options, given);
    return options;
}

// Defaults and limits are written out by hand: a change to DefaultTexts, kMaxReplicates,
// kMaxThreads, kMaxImageScale or either option table must be repeated here.
std::string UsageText() {
    return "Usage: kirvo [options]\n"
           "Runs the random genetic drift simulation without windows.\n"
           "\n"
           "  --demes TEXT        number of demes, as typed in \"No of Demes\" (default 10)\n"
           "  --size TEXT         deme size N, as typed in \"Deme size\" (default 20)\n"
           "  --initial-q TEXT    initial Q, as typed in \"Initial Q\" (default 0.5)\n"
           "  --generations TEXT  generation limit, as typed in \"Generation\" (default 100)\n"
           "  --seed N            fix the random seed (unsigned 64-bit); default: the clock,\n"
           "                      and the seed used is printed on stderr (\"seed: N\")\n"
           "  --kernel NAME       vector code for the draws: portable, avx2, avx512, neon or simd128\n"
           "                      (default: the fastest this processor runs; same results)\n"
           "  --every K           print every K-th generation and the last one (default 1)\n"
           "  --demes-q           add every deme's Q to each printed line\n"
           "  --csv               comma-separated output, reals in shortest round-trip form\n"
           "  --csv-comments      first line \"# seed: N\", the seed of the run\n"
           "  --theory            add drift theory to every line: heterozygosity (mean of\n"
           "                      2Q(1-Q)), expected_heterozygosity 2q0(1-q0)(1-1/2N)^t,\n"
           "                      expected_fst 1-(1-1/2N)^t, and from the exact Wright-Fisher\n"
           "                      chain the expected number of demes fixed or lost\n"
           "                      (expected_fixed) and in each class (expected_class_0..10);\n"
           "                      the chain's columns are empty above 2N = 2000, where its\n"
           "                      (2N+1)-state matrix would cost more than the run itself\n"
           "  --replicates R      run R independent runs (1 to 1000000), one CSV line each:\n"
           "                      replicate,seed,generation,fixed_demes,fixed_a,lost,average_q,fst;\n"
           "                      a summary against theory goes to stderr; not with\n"
           "                      the options --every, --theory or --demes-q\n"
           "  --pool FILE         replay the run links of FILE (one per line, - for stdin;\n"
           "                      blank lines and lines starting with # skipped) and pool\n"
           "                      them per parameter set: a report, or with --csv one row\n"
           "                      per link and one \"pooled\" row per set; bad lines are\n"
           "                      told on stderr and make the status 1\n"
           "  --threads T         threads for the replicates, 1 to 1024 (default: every\n"
           "                      core, at most 1024); the output is the same for every T;\n"
           "                      only with --replicates or --pool\n"
           "  --image FILE        write the main window's picture of the run: .png (the\n"
           "                      window's pixels), .svg or .pdf (vector); with --pool\n"
           "                      the pooled picture as Class Experiment shows it\n"
           "  --image-scale S     draw the .png at S times the window's resolution, 1 to 4,\n"
           "                      as the window draws on a screen scaled by S (default 1)\n"
           "  --image-part PART   window (default), plot (the plot box alone), chart\n"
           "                      (the chart alone), theory (the run beside drift theory,\n"
           "                      as Compare with Theory shows it) or, with --replicates,\n"
           "                      replicates (the experiment as Repeat Run shows it)\n"
           "  --dry-run           convert and check the four texts, report the error the\n"
           "                      run would give, run nothing\n"
           "  --help              show this text\n"
           "  --version           show the version\n"
           "\n"
           "Output: a header line of column names, then one line per generation shown:\n"
           "generation, fixed_demes (demes fixed for A or lost), average_q, fst, and\n"
           "class_0 to class_10, the chart's number of demes in each class of Q (class 0\n"
           "holds Q = 0, class j the demes with (j-1)/10 < Q <= j/10); --theory adds the\n"
           "15 columns heterozygosity to expected_class_10 (30 in all), --demes-q the\n"
           "columns q_1 to q_n. Values are separated by spaces, reals written as the\n"
           "window writes them with the locale's decimal separator; --csv separates them\n"
           "by commas, reals in shortest round-trip form. --image alone writes only the\n"
           "figure; --csv, --csv-comments, --demes-q, --theory or --every print the lines\n"
           "too. --replicates writes its CSV on stdout and its summary on stderr.\n"
           "\n"
           "Exit status: 0 done, 1 run error, a bad line of --pool's file or output that\n"
           "could not be written (message on stderr), 2 usage error.\n";
}

}  // namespace kirvo::cli
