#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace gfxbench {

// Two benchmarks of the same run whose times are compared: `measured` against `reference`.
struct Ratio {
    std::string label;
    std::string measured;
    std::string reference;
    double goal = 0; // the ratio not to exceed; 0 when there is none
};

// The console report, remembering the real time of every run by its name.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) const {
        const auto it = seconds_.find(name);
        return it == seconds_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> seconds_;
};

inline int RunAndPrintRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const Ratio& r : ratios) {
        const double measured = reporter.Time(r.measured);
        const double reference = reporter.Time(r.reference);
        if (measured <= 0 || reference <= 0)
            continue;
        std::printf("%-44s %6.2fx  (%s / %s)", r.label.c_str(), measured / reference,
                    r.measured.c_str(), r.reference.c_str());
        if (r.goal > 0)
            std::printf("  goal <= %.2fx: %s", r.goal,
                        measured / reference <= r.goal ? "met" : "MISSED");
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace gfxbench
