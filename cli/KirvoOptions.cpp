#include "KirvoOptions.h"

#include <charconv>
#include <functional>
#include <map>
#include <stdexcept>

namespace kirvo::cli {
namespace {

template <typename T>
T ParseWhole(const std::string& option, const std::string& text, T lowest) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() || value < lowest) {
        throw UsageError(option + " needs a whole number of at least " + std::to_string(lowest) +
                         ", not '" + text + "'");
    }
    return value;
}

SamplingKernel ParseKernel(const std::string& text) {
    for (auto kernel :
         {SamplingKernel::Portable, SamplingKernel::Avx2, SamplingKernel::Avx512, SamplingKernel::Neon}) {
        if (text != KernelName(kernel)) continue;
        if (!KernelSupported(kernel)) throw UsageError("this processor cannot run the " + text + " kernel");
        return kernel;
    }
    throw UsageError("--kernel takes portable, avx2, avx512 or neon, not '" + text + "'");
}

using ValueSetter = std::function<void(KirvoOptions&, const std::string&)>;
using FlagSetter = std::function<void(KirvoOptions&)>;

const std::map<std::string, ValueSetter>& ValueOptions() {
    static const std::map<std::string, ValueSetter> options = {
        {"--demes", [](KirvoOptions& o, const std::string& v) { o.Texts.DemeCount = v; }},
        {"--size", [](KirvoOptions& o, const std::string& v) { o.Texts.DemeSize = v; }},
        {"--initial-q", [](KirvoOptions& o, const std::string& v) { o.Texts.InitialQ = v; }},
        {"--generations", [](KirvoOptions& o, const std::string& v) { o.Texts.Generations = v; }},
        {"--seed", [](KirvoOptions& o, const std::string& v) {
             o.Seed = ParseWhole<std::uint64_t>("--seed", v, 0);
         }},
        {"--kernel", [](KirvoOptions& o, const std::string& v) { o.Kernel = ParseKernel(v); }},
        {"--every", [](KirvoOptions& o, const std::string& v) {
             o.Every = ParseWhole<std::uint32_t>("--every", v, 1);
         }},
    };
    return options;
}

const std::map<std::string, FlagSetter>& FlagOptions() {
    static const std::map<std::string, FlagSetter> options = {
        {"--demes-q", [](KirvoOptions& o) { o.DemesQ = true; }},
        {"--csv", [](KirvoOptions& o) { o.Csv = true; }},
        {"--dry-run", [](KirvoOptions& o) { o.DryRun = true; }},
        {"--help", [](KirvoOptions& o) { o.Help = true; }},
        {"--version", [](KirvoOptions& o) { o.Version = true; }},
    };
    return options;
}

}  // namespace

KirvoOptions ParseOptions(const std::vector<std::string>& arguments) {
    KirvoOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Both "--size 20" and "--size=20"; a text may itself start with "-".
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        if (const auto flag = FlagOptions().find(name); flag != FlagOptions().end() && !value) {
            flag->second(options);
            continue;
        }
        const auto setter = ValueOptions().find(name);
        if (setter == ValueOptions().end()) throw UsageError("unknown option '" + arguments[i] + "'");
        if (!value) {
            if (i + 1 >= arguments.size()) throw UsageError(name + " needs a value");
            value = arguments[++i];
        }
        setter->second(options, *value);
    }
    return options;
}

std::string UsageText() {
    return "Usage: kirvo [options]\n"
           "Runs the random genetic drift simulation without windows.\n"
           "\n"
           "  --demes TEXT        number of demes, as typed in \"No of Demes\" (default 10)\n"
           "  --size TEXT         deme size N, as typed in \"Deme size\" (default 20)\n"
           "  --initial-q TEXT    initial Q, as typed in \"Initial Q\" (default 0.5)\n"
           "  --generations TEXT  generation limit, as typed in \"Generation\" (default 100)\n"
           "  --seed N            fix the random seed (unsigned 64-bit); default: the clock\n"
           "  --kernel NAME       vector code for the draws: portable, avx2, avx512 or neon\n"
           "                      (default: the fastest this processor runs; same results)\n"
           "  --every K           print every K-th generation and the last one (default 1)\n"
           "  --demes-q           add every deme's Q to each printed line\n"
           "  --csv               comma-separated output with a header, reals in shortest form\n"
           "  --dry-run           convert and check the four texts, run nothing\n"
           "  --help              show this text\n"
           "  --version           show the version\n"
           "\n"
           "Exit status: 0 done, 1 run error or output that could not be written\n"
           "(message on stderr), 2 usage error.\n";
}

}  // namespace kirvo::cli
