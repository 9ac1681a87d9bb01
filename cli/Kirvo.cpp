#include "Kirvo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "AbsorptionHistogram.h"
#include "ClassPool.h"
#include "KirvoOptions.h"
#include "KirvoVersion.h"
#include "LinePrinter.h"
#include "OutputError.h"
#include "PoolCsv.h"
#include "PoolReport.h"
#include "ReplicateCsv.h"
#include "ReplicateExperiment.h"
#include "ReplicateReport.h"
#include "RunFigure.h"
#include "RunSimulation.h"
#include "SimulationError.h"

namespace kirvo::cli {
namespace {

// Writes text and flushes it; throws OutputError when the output fails.
void Write(std::ostream& out, const std::string& text) {
    out << text;
    if (!out.flush()) throw OutputError();
}

void DryRun(Simulation& simulation, const KirvoOptions& options, std::ostream& out) {
    // The same steps as the run up to its first draw: a zero fails as in the run.
    CheckRunParameters(simulation, options.Texts);
    const RunParameters& p = simulation.Parameters;
    Write(out, "demes=" + std::to_string(p.DemeCount) + " size=" + std::to_string(p.DemeSize) +
                   " initial_q=" + ShortestReal(p.InitialQ) + " generations=" + std::to_string(p.Generations) +
                   '\n');
}

void Run(Simulation& simulation, const KirvoOptions& options, std::ostream& out) {
    LinePrinter printer(simulation, options, out);
    // The header names one column per deme, so it waits for the texts to be read.
    simulation.ReadRunParameters(options.Texts);
    printer.WriteHeader();
    RunSimulation(simulation, options.Texts, printer);
    printer.Finish();
}

unsigned ThreadCount(const KirvoOptions& options) {
    if (options.Threads != 0) return options.Threads;
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
}

void RunReplicates(const KirvoOptions& options, const std::string& separator, std::uint64_t seed,
                   std::ostream& out, std::ostream& err) {
    const ReplicateExperiment experiment(options.Texts, separator, seed, *options.Replicates, ThreadCount(options));
    ReplicateTally tally(experiment.CheckedParameters());
    AbsorptionHistogram histogram(experiment.CheckedParameters());
    Write(out, ReplicateCsvHeader());
    experiment.Run([&](const ReplicateResult& r) {
        tally.Add(r);
        histogram.Add(r);
        Write(out, ReplicateCsvLine(r));
    });
    err << drawing::ReplicateReportText(tally);
    if (options.Image) {
        WriteReplicateFigure(tally, histogram, *options.Replicates, *options.Image, options.ImageScale);
    }
}

// The whole text of path ("-": in); throws SimulationError when it cannot be read.
std::string LinksText(const std::string& path, std::istream& in) {
    if (path == "-") return std::string(std::istreambuf_iterator<char>(in), {});
    std::error_code error;
    // A folder opens as a file on some systems, then reads as nothing at all.
    if (std::filesystem::is_directory(path, error)) throw SimulationError("'" + path + "' is a folder, not a file");
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) throw SimulationError("'" + path + "' cannot be opened");
    try {
        std::string text(std::istreambuf_iterator<char>(file), {});
        if (!file.bad()) return text;
    } catch (const std::ios_base::failure&) {
    }
    throw SimulationError("'" + path + "' cannot be read");
}

// Replays and pools the links of --pool's file; true when every line named a run.
bool RunPool(const KirvoOptions& options, const std::string& separator, std::istream& in, std::ostream& out,
             std::ostream& err) {
    ClassPool pool(LinksText(*options.Pool, in), separator);
    pool.Run(ThreadCount(options));
    err << drawing::PoolLineNotes(pool);
    Write(out, options.Csv ? PoolCsv(pool) : drawing::PoolReportText(pool));
    if (options.Image) WritePoolFigure(pool, *options.Image, options.ImageScale);
    return !pool.AnyBad();
}

// The seed of the run: --seed's, or one from the clock, told on stderr so
// that the run can be repeated.
std::uint64_t SeedFor(const KirvoOptions& options, std::ostream& err) {
    if (options.Seed) return *options.Seed;
    const std::uint64_t seed = RandomSource::ClockSeed();
    err << "seed: " << seed << '\n';
    return seed;
}

// Runs the command; false when a line of --pool's file named no run.
bool Command(const KirvoOptions& options, const std::string& separator, std::istream& in, std::ostream& out,
             std::ostream& err) {
    if (options.Pool) return RunPool(options, separator, in, out, err);
    Simulation simulation;
    simulation.DecimalSeparator = separator;
    if (options.Kernel) simulation.Random.UseKernel(*options.Kernel);
    if (options.DryRun) {
        DryRun(simulation, options, out);
        return true;
    }
    const std::uint64_t seed = SeedFor(options, err);
    if (options.CsvComments) Write(out, "# seed: " + std::to_string(seed) + '\n');
    if (options.Replicates) {
        RunReplicates(options, separator, seed, out, err);
        return true;
    }
    simulation.FixedSeed = seed;
    // Without lines the figure's own run reports the run's errors.
    if (options.Lines) Run(simulation, options, out);
    if (options.Image) WriteRunFigure(options.Texts, seed, *options.Image, options.ImageScale, options.ImagePart);
    return true;
}

}  // namespace

int RunKirvo(const std::vector<std::string>& arguments, const std::string& decimalSeparator,
             std::ostream& out, std::ostream& err) {
    return RunKirvo(arguments, decimalSeparator, std::cin, out, err);
}

int RunKirvo(const std::vector<std::string>& arguments, const std::string& decimalSeparator, std::istream& in,
             std::ostream& out, std::ostream& err) {
    KirvoOptions options;
    try {
        options = ParseOptions(arguments, decimalSeparator);
    } catch (const UsageError& e) {
        // The reason alone, as GNU tools give it: the whole usage would bury it.
        // A pasted text's escapes are shown, not obeyed by the terminal.
        err << "kirvo: " << EscapedControls(e.what()) << "\nTry 'kirvo --help'.\n";
        return 2;
    }
    try {
        if (options.Help) {
            Write(out, UsageText());
        } else if (options.Version) {
            Write(out, std::string("kirvo ") + kVersion + '\n');
        } else {
            const bool allRuns = Command(options, decimalSeparator, in, out, err);
            // A full disk or a closed pipe must not pass for a finished run.
            if (!out.flush()) throw OutputError();
            if (!allRuns) return 1;
        }
    } catch (const SimulationError& e) {
        // Lines already printed stay valid; the message is the error box's.
        out.flush();
        err << EscapedControls(WithFullStop(e.what())) << '\n';
        return 1;
    } catch (const OutputError& e) {
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace kirvo::cli
