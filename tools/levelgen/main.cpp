// levelgen: makes the game's levels and proves their difficulty.
//
//   levelgen calibrate --out content/levelgen/levels.tsv      chooses every level's parameters (long)
//   levelgen generate --params levels.tsv --settings settings.json --out DIR
//                                                             writes DIR/Level/00001.txt ... (the build)
//   levelgen report --params levels.tsv --csv F.csv --png F.png
//                                                             measures every level, writes the figures
//   levelgen probe "<one line of the table>"                  measures one line
//   levelgen preview --params levels.tsv --first 1 --count 24 --out sheet.png
//   levelgen solve --params levels.tsv --level 7 --deal 3     solves one deal and prints the taps

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "game/app/GameSettings.h"
#include "game/net/Utils.h"
#include "tools/levelgen/Calibrator.h"
#include "tools/levelgen/CurvePlot.h"
#include "tools/levelgen/DealtBoard.h"
#include "tools/levelgen/DifficultyCurve.h"
#include "tools/levelgen/LayoutGenerator.h"
#include "tools/levelgen/LayoutPreview.h"
#include "tools/levelgen/LayoutVariety.h"
#include "tools/levelgen/LevelMeasure.h"
#include "tools/levelgen/LevelWriter.h"
#include "tools/levelgen/ParallelFor.h"
#include "tools/levelgen/ProgressBar.h"

namespace {

// The report deals other boards than calibration did, so that its figures are not the ones the
// choices were fitted to.
constexpr std::uint32_t ReportDealSeed = 1000001;
// The deals the solver leaves undecided at calibration's budget are wins that take a few times as many
// nodes; the report decides them, at the cost of a second or so per such deal.
constexpr std::int64_t ReportNodeBudget = 1000000;

using Clock = std::chrono::steady_clock;

// Rounds of drawing again for levels whose layouts repeat; one or two are the most seen.
constexpr int MaxRedraws = 8;

// The steady clock only moves forward, so a change of the system time during a long run does not
// distort the result.
double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Binary mode keeps the bytes as they are in the file. An empty file gives an empty string, not an
// error; only a file that cannot be opened fails here.
engine::Result<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error{path + ": cannot be read"};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::Result<void> WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open or write leaves the stream in a failed state, so this one check covers both.
    // The flush comes first because buffered text may fail only when it reaches the file.
    if (!out.flush()) return engine::Error{path + ": cannot be written"};
    return {};
}

engine::Result<std::vector<LevelParams>> ReadParams(const std::string& path) {
    engine::Result<std::string> text = ReadText(path);
    if (!text) return engine::Error{text.ErrorMessage()};
    engine::Result<std::vector<LevelParams>> table = LevelParams::ReadTable(text.Value());
    // ReadText already names the path in its error, while the table parser sees only text, so the
    // path is put in front here.
    if (!table) return engine::Error{path + ": " + table.ErrorMessage()};
    return table;
}

// Returns the exit code as well, so that a command can stop with `return Fail(...)`.
int Fail(const std::string& message) {
    std::cerr << "levelgen: " << message << '\n';
    return 1;
}

bool ShowProgress(bool flag) {
    return flag || ProgressBar::StderrIsTerminal();
}

// Sorts the caller's vector in place and takes the nearest rank. With 200 values and a share of
// 0.95 the index is 0.95 * 199 + 0.5 = 189.55, cut to 189. The values are microseconds and the
// result is milliseconds; an empty vector gives 0.
double Percentile(std::vector<std::int64_t>& values, double share) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    const auto index = static_cast<std::size_t>(share * double(values.size() - 1) + 0.5);
    return double(values[std::min(index, values.size() - 1)]) / 1000.0;
}

// The levels (numbered from 1) whose layout repeats an earlier level's, or mirrors or shifts a near one.
std::vector<int> LevelRepeats(const std::vector<LevelParams>& table) {
    // The layouts go in table order, so that position i stands for level i + 1 when the repeats
    // come back as positions.
    std::vector<LayoutVariety::Layers> layouts;
    for (const LevelParams& params : table) layouts.push_back(LayoutGenerator::Layers(params));
    std::vector<int> levels = LayoutVariety::Repeats(layouts);
    for (int& level : levels) ++level;
    return levels;
}

// Each number brings its own leading space, and so does \"none\", because the caller prints the
// list straight after a colon.
std::string LevelList(const std::vector<int>& levels) {
    if (levels.empty()) return " none";
    std::string list;
    for (int level : levels) list += " " + std::to_string(level);
    return list;
}

// ---- calibrate ----

struct CalibrateArgs {
    std::string out;
    // Empty means that no earlier table is read and calibration starts from an empty one.
    std::string keep;
    // Both ends of the range are included, and levels count from 1.
    int first = 1;
    int last = DifficultyCurve::Levels;
    int threads = ParallelFor::DefaultThreads();
    bool progress = false;
    Calibrator::Options options;
};

// Chooses parameters for the levels first to last and writes the whole table, with the other rows
// taken from --keep. One parallel pass covers the full range, then further passes redraw the
// levels whose layouts repeat. The file is written only after the last pass, so an earlier failure
// leaves an existing output file as it was.
int Calibrate(const CalibrateArgs& args) {
    std::vector<LevelParams> table;
    if (!args.keep.empty()) {
        engine::Result<std::vector<LevelParams>> kept = ReadParams(args.keep);
        if (!kept) return Fail(kept.ErrorMessage());
        table = kept.Value();
    }
    if (args.first < 1 || args.last < args.first) return Fail("no levels to calibrate");
    // The table may have no gap before the first calibrated level. With 100 kept rows, first may
    // be 101 at most; 102 would leave level 101 without parameters. Without --keep the table is
    // empty and first has to be 1.
    if (args.first > static_cast<int>(table.size()) + 1)
        return Fail("levels " + std::to_string(table.size() + 1) + " to " + std::to_string(args.first - 1) +
                    " are in no table; calibrate them too or pass --keep");
    // Grows the table but never shrinks it: recalibrating levels 20 to 30 of a 100-row table keeps
    // rows 31 to 100.
    table.resize(std::max<std::size_t>(table.size(), static_cast<std::size_t>(args.last)));

    const int count = args.last - args.first + 1;
    // Choices and attempts are indexed from the first calibrated level, not from level 1: with
    // first 20, index 3 is level 23.
    std::vector<Calibrator::Choice> choices(count);
    std::vector<int> attempts(count, 0);
    const auto start = Clock::now();
    // Calibrates the given indices in parallel and then copies the chosen parameters into the
    // table. It serves both the first pass and the redraws, which pass only the repeated levels
    // and leave the other choices alone.
    auto calibrateAll = [&](const std::vector<int>& indices, const char* label) {
        ProgressBar bar(label, static_cast<std::int64_t>(indices.size()), ShowProgress(args.progress));
        std::vector<std::unique_ptr<BoardSolver>> solvers;
        // One solver for each thread, picked by thread number below, so that no two threads work
        // with the same solver at once.
        for (int i = 0; i < args.threads; ++i) solvers.push_back(std::make_unique<BoardSolver>());
        ParallelFor::Run(static_cast<int>(indices.size()), args.threads, [&](int n, int thread) {
            const int index = indices[n];
            // The attempt number is 0 in the first pass and the round number in a redraw. Without
            // it a redraw would call the calibrator with the same arguments as before. Each task
            // writes only its own element of choices, so this needs no lock.
            choices[index] = Calibrator::Calibrate(args.first + index, args.options, *solvers[thread],
                                                   attempts[index]);
            bar.Advance();
        });
        // Rows are copied after the parallel run, so the tasks never touch the table.
        for (int index : indices) table[args.first - 1 + index] = choices[index].params;
    };
    std::vector<int> all(count);
    for (int i = 0; i < count; ++i) all[i] = i;
    calibrateAll(all, "calibrate");
    // A level whose layout repeats an earlier one's, or mirrors one just before it, draws again; the
    // rounds go in level order, so the table does not depend on the thread count.
    std::vector<int> repeats;
    for (int round = 1; round <= MaxRedraws; ++round) {
        repeats.clear();
        // The whole table is compared again in each round, since a new layout may match another
        // level's. Kept levels outside the range take part in the comparison but are not redrawn.
        for (int level : LevelRepeats(table))
            if (level >= args.first && level <= args.last) repeats.push_back(level - args.first);
        if (repeats.empty()) break;
        // A level still repeating in round 3 gets attempt 3, even if it did not repeat in rounds 1
        // and 2.
        for (int index : repeats) attempts[index] = round;
        calibrateAll(repeats, "redraw");
    }
    int missed = 0, near = 0;
    std::string misses;
    for (int i = 0; i < count; ++i) {
        // The gap is absolute, so a level that is too easy counts like one that is too hard. A gap
        // of 0.07 appears in the list of misses but in neither count: it is over the 0.05 for near
        // and under the 0.1 for missed.
        const double gap = std::abs(choices[i].figures.PlayerShare() - choices[i].target);
        if (gap <= 0.05) ++near;
        if (gap > 0.1) ++missed;
        if (gap > 0.05) misses += " " + std::to_string(args.first + i);
    }
    std::ostringstream comment;
    // This text goes into the table with the seed and deal counts of this run, so a reader can see
    // which settings its rows were chosen with. Rows taken from --keep may come from other
    // settings.
    comment
        << "The parameters of every level, written by `levelgen calibrate` (seed " << args.options.seed
        << ", " << args.options.deals << " deals a level for the solver, " << args.options.playerDeals
        << " for the player model).\n"
        << "The build writes the sealed level files from it: `levelgen generate`. Recalibrate rather than\n"
        << "edit it by hand; `levelgen report` measures what it gives.";
    if (engine::Result<void> written = WriteText(args.out, LevelParams::WriteTable(table, comment.str()));
        !written)
        return Fail(written.ErrorMessage());
    std::printf("levelgen: calibrated levels %d to %d in %.1f s; %d within 0.05 of their target, %d more than "
                "0.1 off\n",
                args.first, args.last, Seconds(start), near, missed);
    if (!misses.empty()) std::printf("  more than 0.05 off:%s\n", misses.c_str());
    if (!repeats.empty())
        std::printf("  %zu levels still repeat a layout after %d redraws\n", repeats.size(), MaxRedraws);
    return 0;
}

// ---- generate ----

int Generate(const std::string& params, const std::string& settings, const std::string& out,
             const std::string& stamp, bool progress) {
    // Reads the settings and the parameter table, has all levels written, and then writes the
    // stamp if one is asked for. Each step returns on failure, so later ones can rely on the
    // earlier results.
    const auto start = Clock::now();
    engine::Result<GameSettings> loaded = GameSettings::Load(settings);
    if (!loaded) return Fail(loaded.ErrorMessage());
    // The key is held in a global of the game's code and has to be in place before the writer
    // runs.
    CoreUtils::Utils::AESKey = loaded.Value().ResourceKey;
    engine::Result<std::vector<LevelParams>> table = ReadParams(params);
    if (!table) return Fail(table.ErrorMessage());
    // The lambda limits the life of the progress bar: its destructor ends the bar's line before an
    // error or the summary is printed.
    engine::Result<int> written = [&] {
        ProgressBar bar("generate", static_cast<std::int64_t>(table.Value().size()), ShowProgress(progress));
        return LevelWriter::WriteAll(table.Value(), out, &bar);
    }();
    if (!written) return Fail(written.ErrorMessage());
    // The stamp comes last, so a run that fails while writing levels does not touch it.
    if (!stamp.empty()) {
        if (engine::Result<void> stamped = WriteText(stamp, std::to_string(written.Value()) + " levels\n");
            !stamped)
            return Fail(stamped.ErrorMessage());
    }
    std::printf("levelgen: %d levels in %s/Level, %.2f s\n", written.Value(), out.c_str(), Seconds(start));
    return 0;
}

// ---- report ----

struct ReportArgs {
    std::string params;
    std::string csv;
    std::string png;
    // More player deals than solver deals by default: 1000 against 200 a level.
    int deals = 200;
    int playerDeals = 1000;
    int threads = ParallelFor::DefaultThreads();
    std::int64_t budget = ReportNodeBudget;
    bool progress = false;
};

// Running sums over a group of levels. The shares are added up here and divided by the level count
// only when printed, so every level weighs the same however many deals it had.
struct Tally {
    int levels = 0;
    double player = 0, props = 0, solver = 0;
    // Starts at 1, the largest a share can be, so the first level added sets the minimum.
    double leastProps = 1;

    void Add(const LevelFigures& figures) {
        ++levels;
        player += figures.PlayerShare();
        props += figures.PlayerWithPropsShare();
        solver += figures.SolverShare();
        leastProps = std::min(leastProps, figures.PlayerWithPropsShare());
    }
};

// Generates every level, measures them in parallel, then gathers the CSV and the totals in one
// serial pass in level order. The CSV and the plot are written before the summary is printed, so a
// summary on standard output means that both succeeded.
int Report(const ReportArgs& args) {
    engine::Result<std::vector<LevelParams>> table = ReadParams(args.params);
    if (!table) return Fail(table.ErrorMessage());
    const std::vector<LevelParams>& params = table.Value();

    // Generation runs on one thread and is timed apart from the measuring, so that the levels per
    // second printed below are the generator's alone.
    const auto generating = Clock::now();
    std::vector<LevelInfo> levels;
    for (const LevelParams& line : params) {
        engine::Result<LevelInfo> level = LayoutGenerator::Generate(line);
        if (!level) return Fail(level.ErrorMessage());
        levels.push_back(level.Value());
    }
    const double generateSeconds = Seconds(generating);

    // Sized before the threads start, so that each task can fill its own element without a lock
    // and without the vector moving.
    std::vector<LevelFigures> figures(levels.size());
    const auto measuring = Clock::now();
    {
        // The block ends the progress bar's line and frees the solvers before anything of the
        // report is printed.
        ProgressBar bar("report", static_cast<std::int64_t>(levels.size()), ShowProgress(args.progress));
        std::vector<std::unique_ptr<BoardSolver>> solvers;
        for (int i = 0; i < args.threads; ++i) solvers.push_back(std::make_unique<BoardSolver>());
        LevelMeasure::Options options;
        options.deals = args.deals;
        options.playerDeals = args.playerDeals;
        // The same seed for every level and every run, so two reports of one table can be
        // compared.
        options.dealSeed = ReportDealSeed;
        options.nodeBudget = args.budget;
        ParallelFor::Run(static_cast<int>(levels.size()), args.threads, [&](int index, int thread) {
            figures[index] = LevelMeasure::Measure(levels[index], options, *solvers[thread]);
            bar.Advance();
        });
    }
    const double measureSeconds = Seconds(measuring);

    // The three columns added here must stay in the order in which the tail of each row is printed
    // below.
    std::string csv = LevelFigures::CsvHeader() + ",kind,target,shape\n";
    std::vector<double> targets;
    std::vector<std::int64_t> micros;
    std::map<DifficultyCurve::Kind, Tally> byKind;
    Tally all;
    int unknown = 0, lost = 0, deals = 0, mostlyLost = 0, belowFloor = 0, near = 0, within = 0;
    double gaps = 0;
    std::string misses, undecided;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        // The level number comes from the row's position, and the kind and the target from that
        // number; the row itself holds neither.
        const int level = static_cast<int>(i) + 1;
        const DifficultyCurve::Kind kind = DifficultyCurve::KindOf(level);
        targets.push_back(DifficultyCurve::TargetPlayerShare(level));
        char tail[96];
        std::snprintf(tail, sizeof tail, ",%s,%.4f,%s\n", std::string(DifficultyCurve::Name(kind)).c_str(),
                      targets.back(), std::string(LevelParams::Name(params[i].shape)).c_str());
        csv += figures[i].CsvLine() + tail;
        // The solve times of all levels go into one list, so the percentiles below are over single
        // deals, not over levels.
        micros.insert(micros.end(), figures[i].solveMicros.begin(), figures[i].solveMicros.end());
        // A kind seen for the first time gets an empty tally from the map's operator.
        byKind[kind].Add(figures[i]);
        all.Add(figures[i]);
        unknown += figures[i].solverUnknown;
        lost += figures[i].solverLost;
        deals += figures[i].deals;
        // Gives entries such as \" 12 (3)\": level 12 has three deals the solver left undecided.
        if (figures[i].solverUnknown > 0)
            undecided += " " + std::to_string(level) + " (" + std::to_string(figures[i].solverUnknown) + ")";
        const double gap = std::abs(figures[i].PlayerShare() - targets.back());
        gaps += gap;
        // Within includes near: a gap of 0.03 counts in both, one of 0.08 only in within.
        if (gap <= 0.05) ++near;
        if (gap <= 0.1) ++within;
        if (gap > 0.05) {
            char miss[48];
            // An entry reads \" 7 (0.512 for 0.600)\": the measured share first, then the target.
            std::snprintf(miss, sizeof miss, " %d (%.3f for %.3f)", level, figures[i].PlayerShare(), targets.back());
            misses += miss;
        }
        // The two counts are independent, so a level may be in both.
        if (figures[i].PlayerWithPropsShare() < 0.5) ++mostlyLost;
        if (figures[i].PlayerWithPropsShare() < DifficultyCurve::MinShareWithProps) ++belowFloor;
    }
    // The CSV is written before the plot, so it is kept even when the plot fails.
    if (engine::Result<void> written = WriteText(args.csv, csv); !written)
        return Fail(written.ErrorMessage());
    if (!args.png.empty()) {
        if (engine::Result<void> plotted = CurvePlot::Write(figures, targets, args.png); !plotted)
            return Fail(args.png + ": " + plotted.ErrorMessage());
    }

    std::printf("levelgen report: %zu levels, %d deals each for the solver, %d for the player model, %d threads\n",
                figures.size(), args.deals, args.playerDeals, args.threads);
    // The lower bound on the time avoids dividing by zero when the clock shows no difference.
    std::printf("  generator: %zu levels in %.3f s (%.0f levels/s)\n", levels.size(), generateSeconds,
                double(levels.size()) / std::max(generateSeconds, 1e-9));
    std::printf("  measuring: %.1f s\n", measureSeconds);
    std::printf(
        "  solver per deal (node budget %lld): p50 %.3f ms, p95 %.3f ms, max %.3f ms; of %d deals %d lost, %d "
        "unknown\n",
        static_cast<long long>(args.budget), Percentile(micros, 0.5), Percentile(micros, 0.95),
        Percentile(micros, 1.0), deals, lost, unknown);
    std::printf("  levels with unknown deals (how many):%s\n", undecided.empty() ? " none" : undecided.c_str());
    std::vector<LayoutVariety::Layers> layouts;
    for (const LevelParams& line : params) layouts.push_back(LayoutGenerator::Layers(line));
    std::printf("  layouts: %d distinct of %zu; repeating or mirroring a near level:%s\n",
                LayoutVariety::Distinct(layouts), layouts.size(), LevelList(LevelRepeats(params)).c_str());
    // At least 1, so an empty table prints zeros instead of dividing by zero.
    const double levelCount = std::max<double>(1, double(figures.size()));
    std::printf("  player share: %.1f %% of levels within 0.05 of target, %.1f %% within 0.10; mean gap %.4f\n",
                100 * near / levelCount, 100 * within / levelCount, gaps / levelCount);
    std::printf("  more than 0.05 off (share for target):%s\n", misses.empty() ? " none" : misses.c_str());
    std::printf("  %-9s %6s %12s %12s %12s %12s\n", "kind", "levels", "player", "with props", "least props",
                "solver");
    // Prints the mean shares of one group, and the lowest share with props as it is. An empty
    // group is skipped, as its means would divide by zero.
    auto line = [](const std::string& name, const Tally& tally) {
        if (tally.levels == 0) return;
        std::printf("  %-9s %6d %12.3f %12.3f %12.3f %12.3f\n", name.c_str(), tally.levels,
                    tally.player / tally.levels, tally.props / tally.levels, tally.leastProps,
                    tally.solver / tally.levels);
    };
    // The map is ordered by the kind's enum value, so the rows come in the same order in every
    // report.
    for (const auto& [kind, tally] : byKind) line(std::string(DifficultyCurve::Name(kind)), tally);
    line("all", all);
    std::printf("  levels mostly lost even with props: %d; below %.2f with props: %d\n", mostlyLost,
                DifficultyCurve::MinShareWithProps, belowFloor);
    std::printf("  wrote %s%s%s\n", args.csv.c_str(), args.png.empty() ? "" : " and ", args.png.c_str());
    return 0;
}

// ---- probe, preview, solve ----

int Probe(const std::string& text, int deals, std::int64_t budget) {
    // Measures a single row without any table file. The row has no level number here, so no target
    // or kind is printed, only the figures.
    engine::Result<LevelParams> params = LevelParams::FromLine(text);
    if (!params) return Fail(params.ErrorMessage());
    engine::Result<LevelInfo> level = LayoutGenerator::Generate(params.Value());
    if (!level) return Fail(level.ErrorMessage());
    BoardSolver solver;
    LevelMeasure::Options options;
    // One count serves both the solver and the player model, unlike in the report, which has a
    // separate count for each.
    options.deals = deals;
    options.playerDeals = deals;
    options.nodeBudget = budget;
    // The report's seed, so that a probed row is measured on the same deal seed as in the report.
    options.dealSeed = ReportDealSeed;
    LevelFigures figures = LevelMeasure::Measure(level.Value(), options, solver);
    std::printf("%s\n%s\n", LevelFigures::CsvHeader().c_str(), figures.CsvLine().c_str());
    return 0;
}

int Preview(const std::string& paramsFile, int first, int count, int columns, const std::string& out) {
    engine::Result<std::vector<LevelParams>> table = ReadParams(paramsFile);
    if (!table) return Fail(table.ErrorMessage());
    std::vector<LevelInfo> levels;
    std::vector<std::string> captions;
    // Stops at the end of the table: with 50 levels, first 48 and count 24, the sheet shows levels
    // 48 to 50.
    for (int level = first; level < first + count && level <= static_cast<int>(table.Value().size());
         ++level) {
        const LevelParams& params = table.Value()[level - 1];
        engine::Result<LevelInfo> info = LayoutGenerator::Generate(params);
        if (!info) return Fail(info.ErrorMessage());
        // Captions and levels are filled in step, so that caption i belongs to level i. One reads
        // like \"7 name 60%, 4 layers, 36 tiles\".
        captions.push_back(std::to_string(level) + " " + std::string(LevelParams::Name(params.shape)) + " " +
                           std::to_string(params.density) + "%, " +
                           std::to_string(info.Value().blockInfos.size()) + " layers, " +
                           std::to_string(info.Value().cellInfos.size()) + " tiles");
        levels.push_back(info.Value());
    }
    if (engine::Result<void> written = LayoutPreview::Write(levels, captions, columns, out); !written)
        return Fail(written.ErrorMessage());
    std::printf("levelgen: %zu layouts in %s\n", levels.size(), out.c_str());
    return 0;
}

int Solve(const std::string& paramsFile, int level, std::uint32_t deal, std::int64_t budget) {
    engine::Result<std::vector<LevelParams>> table = ReadParams(paramsFile);
    if (!table) return Fail(table.ErrorMessage());
    // Checked before the table is indexed with level - 1.
    if (level < 1 || level > static_cast<int>(table.Value().size())) return Fail("no such level");
    engine::Result<LevelInfo> info = LayoutGenerator::Generate(table.Value()[level - 1]);
    if (!info) return Fail(info.ErrorMessage());
    // The deal number is the seed of the deal, so the same level and number can be solved again
    // later.
    engine::Result<DealtBoard> board = DealtBoard::Deal(info.Value(), deal);
    if (!board) return Fail(board.ErrorMessage());
    BoardSolver solver;
    BoardSolver::Options options;
    options.nodeBudget = budget;
    // Level 1 is solved under its tutorial's rule that only the top layer reacts until it is
    // empty, as the player model has it.
    options.guidedTopLayer = level == 1;
    // The clock starts after the level is generated and dealt, so the printed time is the solver's
    // alone.
    const auto start = Clock::now();
    const BoardSolver::Answer answer = solver.Solve(board.Value(), options);
    const char* outcome = answer.outcome == BoardSolver::Outcome::Won    ? "won"
                          : answer.outcome == BoardSolver::Outcome::Lost ? "lost"
                                                                         : "unknown";
    std::printf("level %d, deal %u: %s, %lld nodes, %.3f ms\n", level, deal, outcome,
                static_cast<long long>(answer.nodes), Seconds(start) * 1000);
    // The taps are indices into the dealt board and are printed in playing order, each with the
    // tile's layer, position and face.
    for (int tap : answer.taps) {
        const DealtBoard::Tile& tile = board.Value().At(tap);
        std::printf("  layer %d (%d, %d) face %d\n", tile.layer, tile.key.x, tile.key.y, tile.face);
    }
    return 0;
}

}  // namespace

// Declares the options of all subcommands, parses the arguments once and runs the chosen command.
// The options are bound to the local variables here, which is why these live until the command
// returns.
int main(int argc, char** argv) {
    engine::CommandLine app("Makes the levels of the game and measures their difficulty.");
    app.RequireSubcommand();

    CalibrateArgs calibrate;
    engine::CommandLine& calibrateCommand =
        app.AddSubcommand("calibrate", "Choose every level's parameters (long)");
    calibrateCommand.Add("--out", calibrate.out, "Parameter table to write").Required();
    calibrateCommand.Add("--keep", calibrate.keep, "Table whose other levels are kept");
    calibrateCommand.Add("--first", calibrate.first, "First level to calibrate");
    calibrateCommand.Add("--last", calibrate.last, "Last level to calibrate");
    calibrateCommand.Add("--threads", calibrate.threads, "Threads");
    calibrateCommand.Add("--deals", calibrate.options.deals, "Solver deals of each final measurement");
    calibrateCommand.Add("--player-deals", calibrate.options.playerDeals,
                         "Player-model deals of each final measurement");
    calibrateCommand.Add("--search-deals", calibrate.options.searchDeals, "Deals of each quick look");
    calibrateCommand.Add("--shapes", calibrate.options.shapes, "Shapes tried per level");
    calibrateCommand.Add("--seed", calibrate.options.seed, "Seed of the choices");
    calibrateCommand.Add("--budget", calibrate.options.nodeBudget, "Solver nodes per deal");
    calibrateCommand.AddFlag("--progress", calibrate.progress, "Draw a progress bar even off a terminal");

    // These variables serve several subcommands: params is bound by generate, preview and solve,
    // out by generate and preview. Only one command runs, so the shared storage does not clash.
    std::string params, settings, out, stamp;
    bool progress = false;
    engine::CommandLine& generateCommand = app.AddSubcommand("generate", "Write the sealed level files");
    generateCommand.Add("--params", params, "Parameter table").Required();
    generateCommand.Add("--settings", settings, "Build settings with the resource key").Required();
    generateCommand.Add("--out", out, "Folder that receives Level/NNNNN.txt").Required();
    generateCommand.Add("--stamp", stamp, "File to write when done, for the build");
    generateCommand.AddFlag("--progress", progress, "Draw a progress bar even off a terminal");

    ReportArgs report;
    engine::CommandLine& reportCommand =
        app.AddSubcommand("report", "Measure every level; write a CSV and a plot");
    reportCommand.Add("--params", report.params, "Parameter table").Required();
    reportCommand.Add("--csv", report.csv, "CSV of the figures").Required();
    reportCommand.Add("--png", report.png, "Plot of the difficulty curve");
    reportCommand.Add("--deals", report.deals, "Solver deals a level");
    reportCommand.Add("--player-deals", report.playerDeals, "Player-model deals a level");
    reportCommand.Add("--threads", report.threads, "Threads");
    reportCommand.Add("--budget", report.budget, "Solver nodes per deal");
    reportCommand.AddFlag("--progress", report.progress, "Draw a progress bar even off a terminal");

    std::string line;
    int deals = 200;
    // Probe and solve start from the solver's own default budget, not from the larger one the
    // report uses.
    std::int64_t budget = BoardSolver::Options{}.nodeBudget;
    engine::CommandLine& probeCommand = app.AddSubcommand("probe", "Measure one line of parameters");
    probeCommand.Add("line", line, "A line of the table, tab-separated").Required();
    probeCommand.Add("--deals", deals, "Deals");
    probeCommand.Add("--budget", budget, "Solver nodes per deal");

    int first = 1, count = 24, columns = 6;
    engine::CommandLine& previewCommand = app.AddSubcommand("preview", "Draw level layouts into a PNG sheet");
    previewCommand.Add("--params", params, "Parameter table").Required();
    previewCommand.Add("--first", first, "First level");
    previewCommand.Add("--count", count, "Levels");
    previewCommand.Add("--columns", columns, "Levels a row");
    previewCommand.Add("--out", out, "PNG to write").Required();

    int level = 1;
    std::uint32_t deal = 1;
    engine::CommandLine& solveCommand =
        app.AddSubcommand("solve", "Solve one deal of a level and print the taps");
    solveCommand.Add("--params", params, "Parameter table").Required();
    solveCommand.Add("--level", level, "Level");
    solveCommand.Add("--deal", deal, "Deal seed");
    solveCommand.Add("--budget", budget, "Solver nodes");

    // A value from Parse ends the program with that exit code before any command runs.
    if (std::optional<int> exit = app.Parse(argc, argv)) return *exit;
    if (calibrateCommand.Chosen()) return Calibrate(calibrate);
    if (generateCommand.Chosen()) return Generate(params, settings, out, stamp, progress);
    if (reportCommand.Chosen()) return Report(report);
    if (probeCommand.Chosen()) return Probe(line, deals, budget);
    if (previewCommand.Chosen()) return Preview(params, first, count, columns, out);
    if (solveCommand.Chosen()) return Solve(params, level, deal, budget);
    return 1;
}
