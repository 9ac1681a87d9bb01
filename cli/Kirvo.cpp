#include "Kirvo.h"

#include "KirvoOptions.h"
#include "KirvoVersion.h"
#include "LinePrinter.h"
#include "RunSimulation.h"
#include "SimulationError.h"

namespace kirvo::cli {
namespace {

void DryRun(Simulation& simulation, const KirvoOptions& options, std::ostream& out) {
    simulation.ReadRunParameters(options.Texts);
    const RunParameters& p = simulation.Parameters;
    out << "demes=" << int{p.DemeCount} << " size=" << p.DemeSize << " initial_q=" << ShortestReal(p.InitialQ)
        << " generations=" << p.Generations << '\n';
}

void Run(Simulation& simulation, const KirvoOptions& options, std::ostream& out) {
    LinePrinter printer(simulation, options, out);
    // The header names one column per deme, so it waits for the texts to be read.
    simulation.ReadRunParameters(options.Texts);
    printer.WriteHeader();
    RunSimulation(simulation, options.Texts, printer);
    printer.Finish();
}

}  // namespace

int RunKirvo(const std::vector<std::string>& arguments, const std::string& decimalSeparator,
             std::ostream& out, std::ostream& err) {
    KirvoOptions options;
    try {
        options = ParseOptions(arguments);
    } catch (const UsageError& e) {
        err << "kirvo: " << e.what() << "\n\n" << UsageText();
        return 2;
    }
    if (options.Help) {
        out << UsageText();
        return 0;
    }
    if (options.Version) {
        out << "kirvo " << kVersion << '\n';
        return 0;
    }
    Simulation simulation;
    simulation.DecimalSeparator = decimalSeparator;
    simulation.FixedSeed = options.Seed;
    if (options.Kernel) simulation.Random.UseKernel(*options.Kernel);
    try {
        options.DryRun ? DryRun(simulation, options, out) : Run(simulation, options, out);
    } catch (const SimulationError& e) {
        // Lines already printed stay valid; the message is the error box's.
        out.flush();
        err << WithFullStop(e.what()) << '\n';
        return 1;
    }
    // A full disk or a closed pipe must not pass for a finished run.
    if (!out.flush()) {
        err << "kirvo: cannot write the output\n";
        return 1;
    }
    return 0;
}

}  // namespace kirvo::cli
