/*
 * Takes the program from its arguments to its exit status: it reads the command line, the
 * structure and the drops, fits each drop and writes the results. The inputs and the layer roles
 * are checked before an output file is created. FitQueue then fits the drops on worker threads,
 * while the calling thread takes the outcomes in the file's order, writes them and commits the
 * files after each drop. An interrupt or a failed write does not break off that loop: drops not
 * yet begun come back marked as stopped, so the loop still reaches the last row and the outputs
 * get their endings.
 */
#include "backcalc_program/run_backcalc.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "analysis/report/output_file.hpp"
#include "backcalc_program/drops_file.hpp"
#include "backcalc_program/layer_roles.hpp"
#include "backcalc_program/outputs.hpp"
#include "common/available_cores.hpp"
#include "common/command_line.hpp"
#include "common/visible_text.hpp"
#include "korvan/files.hpp"

namespace korvan::backcalc {

namespace {

using cli::OptionSpec;
using cli::OptionValue;

constexpr std::string_view program = "korvan-backcalc";
constexpr int maxJobs = 1024;
// Files of this many drops or more show their progress on standard error.
constexpr std::size_t progressFrom = 100;

// readChoices asks for the options by these names, so a name changed here must be changed there
// too.
constexpr std::array<OptionSpec, 10> optionTable{{
    {"fixed", OptionValue::required, "LAYERS",
     "hold the layers (3 or 3,5) at the structure's moduli"},
    {"tie", OptionValue::required, "K=J,...", "give layer K the modulus of layer J"},
    {"bounds", OptionValue::required, "K=LOW:HIGH,...",
     "bound free layer K's modulus (2=50:2000, 3=20:)"},
    {"profile-intervals", OptionValue::none, "",
     "intervals by profile likelihood where they are wide"},
    {"output", OptionValue::required, "FILE",
     "write the table to the new file FILE, not the screen"},
    {"csv", OptionValue::required, "FILE", "also write one row per drop to the new file FILE"},
    {"json", OptionValue::required, "FILE", "also write the results to the new file FILE as JSON"},
    {"jobs", OptionValue::required, "N", "fit up to N drops at once (default: all cores)"},
    cli::helpOption,
    cli::versionOption,
}};

constexpr std::string_view synopsis =
    "Usage: korvan-backcalc [OPTION]... STRUCTURE DROPS\n"
    "\n"
    "Fits the layer moduli of the structure in the problem document STRUCTURE\n"
    "(JSON, one problem; its moduli are the seeds of the fit, its loads and\n"
    "positions are not used) to each drop of the deflectometer in the CSV file\n"
    "DROPS, and writes the moduli, their 95 % intervals, the fit and its warnings\n"
    "as a table on the screen. The first line of DROPS names the units (units,SI:\n"
    "kN, mm, um, MPa; units,US: lb, in, mils, psi), the second the columns:\n"
    "station,load,radius (or station,pressure,radius), then one column per sensor\n"
    "headed by its offset; then one row per drop. An empty deflection is a sensor\n"
    "without a reading. Layers are numbered from 1; every layer not fixed or tied\n"
    "is free. Bounds are in the drops' units. An existing file is never\n"
    "overwritten.\n";

constexpr std::string_view closing =
    "Exit status:\n"
    "  0  every drop was analysed\n"
    "  1  a drop was not analysed (its line, column and value named), or a file\n"
    "     could not be read, created or written\n"
    "  2  the command line was wrong (an unknown option, a value missing or out of\n"
    "     range, a layer role or bound that the structure does not allow); nothing\n"
    "     was created\n"
    "  129, 130, 143  SIGHUP, SIGINT or SIGTERM stopped the run; the drops not\n"
    "     fitted are named as not analysed\n"
    "\n"
    "The drops file, the options and the outputs are described in the manual page\n"
    "korvan-backcalc(1) and in docs/backcalculation.md of the source distribution,\n"
    "share/doc/korvan/ when installed.\n";

const cli::ProgramCommandLine commandLine{program, synopsis, optionTable, closing};

std::string quoted(const std::string& text) {
  std::string quoted(1, '"');
  quoted.append(visibleText(text)).push_back('"');
  return quoted;
}

// At most four digits and nothing else reach stoi, so it can neither throw nor overflow: "+4" and
// "12345" are refused before it, "0" and "2000" by the range after it.
std::optional<int> jobCount(const std::string& text) {
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int count = std::stoi(text);
  if (count < 1 || count > maxJobs) return std::nullopt;
  return count;
}

std::optional<std::string> fileText(const std::string& name, std::ostream& errors) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  // An empty file is not a failure here: inserting its empty buffer sets the fail bit of text, not
  // of in, and the empty string is passed on.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    errors << program << ": cannot read the drops file " << quoted(name) << '\n';
    return std::nullopt;
  }
  return text.str();
}

// The output files of the run, created before the first drop is fitted.
struct Outputs {
  std::unique_ptr<OutputFile> table, csv, json;

  // All or none: if one file cannot be created, those made before it are discarded. A name not
  // given leaves its pointer null, which commit, close and runBackcalc take to mean that the
  // output is not wanted.
  bool create(const std::optional<std::string>& tableName,
              const std::optional<std::string>& csvName, const std::optional<std::string>& jsonName,
              std::ostream& errors) {
    const std::array<std::pair<const std::optional<std::string>*, std::unique_ptr<OutputFile>*>, 3>
        wanted{{{&tableName, &table}, {&csvName, &csv}, {&jsonName, &json}}};
    for (const auto& [name, file] : wanted) {
      if (!*name) continue;
      std::error_code error;
      *file = OutputFile::create(**name, error);
      if (*file == nullptr) {
        errors << program << ": cannot create the file " << quoted(**name) << ": "
               << error.message() << '\n';
        // The pointer of the file that failed is null itself, so only the files really made are
        // discarded.
        for (std::unique_ptr<OutputFile>* made : {&table, &csv, &json}) {
          if (*made) (*made)->discard();
        }
        return false;
      }
    }
    return true;
  }

  // Every file's whole pieces pushed to disk; the name of one that failed.
  std::optional<std::string> commit() {
    // Stops at the first failure; the files after it are not committed in this call.
    for (std::unique_ptr<OutputFile>* file : {&table, &csv, &json}) {
      if (*file && !(*file)->commit()) return (*file)->name();
    }
    return std::nullopt;
  }

  // Unlike commit, this goes on after a failure so that each file is closed, and reports the first
  // one that failed. The call to close stands before the test of failed for that reason.
  std::optional<std::string> close() {
    std::optional<std::string> failed;
    for (std::unique_ptr<OutputFile>* file : {&table, &csv, &json}) {
      if (*file && !(*file)->close() && !failed) failed = (*file)->name();
    }
    return failed;
  }
};

// The drops fitted on the workers, handed to the writer in the file's order.
class FitQueue {
 public:
  // The queue keeps references to what it is given, so all of it must outlive the queue. outcomes_
  // and ready_ have their full size before the first worker starts and are never resized. There
  // are no more workers than drops: 8 jobs and 3 drops start 3 threads.
  FitQueue(const DropsFile& drops, const LayeredProblem& structure, const BackcalcOptions& options,
           const Fit& fit, Interrupts& interrupts, int jobs)
      : drops_(drops),
        structure_(structure),
        options_(options),
        fit_(fit),
        interrupts_(interrupts),
        outcomes_(drops.rows.size()),
        ready_(drops.rows.size(), false) {
    const std::size_t workers = std::min<std::size_t>(jobs, drops.rows.size());
    for (std::size_t worker = 0; worker < workers; ++worker) {
      threads_.emplace_back([this] { work(); });
    }
  }

  // Stopping first keeps the workers from beginning further fits; the joins then wait only for
  // those already running. This also holds when an exception leaves the writer's loop early.
  ~FitQueue() {
    stop();
    for (std::thread& thread : threads_) thread.join();
  }

  // The outcome of drop index, once it is there.
  const DropOutcome& outcome(std::size_t index) {
    // The worker stores the outcome and sets its flag under this same mutex, so an outcome seen as
    // ready is whole. The reference may be used after the lock is gone, because each slot is
    // written once, but not after the queue is destroyed. An index past the last drop is not
    // checked.
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return ready_[index]; });
    return outcomes_[index];
  }

  // The drops not begun yet are not fitted.
  void stop() { stopped_ = true; }

 private:
  // The atomic next_++ gives each index to exactly one worker, so the fits run without the lock
  // and only the storing takes it. After a stop the workers still go through the remaining rows
  // and mark them: outcome would otherwise wait for ever on a row that nobody filled.
  void work() {
    for (std::size_t index = next_++; index < outcomes_.size(); index = next_++) {
      DropOutcome outcome;
      outcome.row = &drops_.rows[index];
      // The row's own fault comes first, so an unreadable row is reported as such even when the
      // run has been stopped.
      if (!outcome.row->fault.empty()) {
        outcome.fault = outcome.row->fault;
      } else if (const int signal = interrupts_.caught(); signal != 0 || stopped_) {
        // This flag sets the drop apart from one whose fit failed: runBackcalc counts it as not
        // fitted and prints no line of its own for it.
        outcome.stopped = true;
        outcome.fault = signal != 0 ? std::string("stopped by ") + interruptName(signal)
                                    : std::string("the run stopped before it");
      } else {
        // Several workers may be in this call at once with the same structure and options, so the
        // function given as fit must allow that.
        const Result<Backcalculation> fitted = fit_(structure_, {outcome.row->drop}, options_);
        if (fitted) {
          outcome.fit = fitted.value();
        } else {
          // The drop is the fit's only one: its field without "drops[0].".
          std::string field = fitted.error().field;
          // The prefix has 9 characters: "drops[0].radius" becomes "radius", and the fault ends in
          // "(radius)".
          if (field.starts_with("drops[0].")) field.erase(0, 9);
          outcome.fault = fitted.error().message;
          if (!field.empty()) outcome.fault += " (" + field + ")";
        }
      }
      std::lock_guard lock(mutex_);
      outcomes_[index] = std::move(outcome);
      ready_[index] = true;
      done_.notify_all();
    }
  }

  const DropsFile& drops_;
  const LayeredProblem& structure_;
  const BackcalcOptions& options_;
  const Fit& fit_;
  Interrupts& interrupts_;
  std::vector<DropOutcome> outcomes_;
  // A vector<bool> packs its flags into shared bytes, so the mutex is needed even when two threads
  // touch the flags of different drops.
  std::vector<bool> ready_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
};

// What the command line asks for, checked as far as possible without reading a file; the layer
// roles are still plain texts.
struct Choices {
  std::vector<std::string> names;
  RoleTexts roles;
  std::optional<std::string> table, csv, json;
  int jobs = 1;
  bool profileIntervals = false;
};

// The int is an exit status with which the program ends at once; Choices means that the run goes
// on.
std::variant<Choices, int> readChoices(const std::vector<std::string>& arguments, std::ostream& out,
                                       std::ostream& errors) {
  const cli::ProgramCommandLine& line = commandLine;
  auto read = cli::readCommandLine(line, arguments, out, errors);
  if (const int* status = std::get_if<int>(&read)) return *status;
  const cli::ParsedCommandLine& parsed = std::get<cli::ParsedCommandLine>(read);
  Choices choices;
  choices.names = parsed.names;
  if (choices.names.size() != 2) {
    return cli::commandLineError(
        line, "needs two names, STRUCTURE and DROPS, not " + std::to_string(choices.names.size()),
        errors);
  }
  // The order must be that of the members of RoleTexts: fixed, ties, bounds. All three have the
  // same type, so a swap would still compile.
  choices.roles = {parsed.valueOf("fixed"), parsed.valueOf("tie"), parsed.valueOf("bounds")};
  choices.table = parsed.valueOf("output");
  choices.csv = parsed.valueOf("csv");
  choices.json = parsed.valueOf("json");
  choices.profileIntervals = parsed.has("profile-intervals");
  choices.jobs = availableCores();
  if (const std::optional<std::string> jobs = parsed.valueOf("jobs")) {
    const std::optional<int> count = jobCount(*jobs);
    if (!count) {
      return cli::commandLineError(line,
                                   "option \"--jobs\" needs a whole number from 1 to " +
                                       std::to_string(maxJobs) + ", not \"" + visibleText(*jobs) +
                                       "\"",
                                   errors);
    }
    choices.jobs = *count;
  }
  const std::array<const std::optional<std::string>*, 3> files{&choices.table, &choices.csv,
                                                               &choices.json};
  // Compares each pair of given names once, as text: table with csv, table with json, csv with
  // json.
  for (std::size_t a = 0; a < files.size(); ++a) {
    for (std::size_t b = a + 1; b < files.size(); ++b) {
      if (*files[a] && *files[b] && **files[a] == **files[b]) {
        return cli::commandLineError(line, "two options name one file " + quoted(**files[a]),
                                     errors);
      }
    }
  }
  return choices;
}

}  // namespace

int runBackcalc(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors,
                const Fit& fit, Interrupts& interrupts) {
  auto read = readChoices(arguments, out, errors);
  if (const int* status = std::get_if<int>(&read)) return *status;
  const Choices& choices = std::get<Choices>(read);
  const std::string& structureName = choices.names[0];
  const std::string& dropsName = choices.names[1];

  const Result<std::vector<LayeredProblem>> document = readProblemDocument(structureName);
  if (!document) {
    errors << program << ": " << document.error().message << '\n';
    return 1;
  }
  if (document->size() != 1) {
    errors << program << ": the problem document " << quoted(structureName) << " holds "
           << document->size() << " problems; the structure is given as one\n";
    return 1;
  }
  const std::optional<std::string> text = fileText(dropsName, errors);
  if (!text) return 1;
  auto dropsRead = readDropsFile(*text);
  if (const DropsFileFault* fault = std::get_if<DropsFileFault>(&dropsRead)) {
    errors << program << ": drops file " << quoted(dropsName) << ", " << fault->message << '\n';
    return 1;
  }
  const DropsFile& drops = std::get<DropsFile>(dropsRead);
  if (drops.rows.empty()) {
    errors << program << ": the drops file " << quoted(dropsName) << " holds no drops\n";
    return 1;
  }
  // The structure in the drops' units: the results are in them.
  const LayeredProblem structure = inUnits(document->front(), drops.units);
  // The roles are read after the change of units because the bounds are compared with the
  // structure's moduli, and both must be in the drops' units.
  auto roles = layerRoles(choices.roles, structure);
  if (const RoleFault* fault = std::get_if<RoleFault>(&roles)) {
    return cli::commandLineError(
        commandLine, fault->message + " (structure " + quoted(structureName) + ")", errors);
  }
  BackcalcOptions& options = std::get<BackcalcOptions>(roles);
  // The options must be complete before the queue starts, as the workers read them without a lock.
  options.profileIntervals = choices.profileIntervals;

  Outputs files;
  if (!files.create(choices.table, choices.csv, choices.json, errors)) return 1;
  const RunHead head{structureName, dropsName, &structure, &options, &drops};
  std::ostream& table = files.table ? files.table->stream() : out;
  table << tableHead(head);
  if (files.csv) files.csv->stream() << csvHeader(head);
  if (files.json) files.json->stream() << jsonStart(head);

  std::size_t notAnalysed = 0;
  std::size_t notFitted = 0;  // of those, the drops an interrupt or a write failure left
  std::optional<std::string> writeFailure;
  const std::size_t count = drops.rows.size();
  // The number of drops between two progress lines, a twentieth of the file but at least 10: 100
  // drops give 10, 1000 give 50.
  const std::size_t step = std::max<std::size_t>(10, count / 20);
  {
    // The block ends the queue's life, so the workers are joined before the closing lines are
    // written.
    FitQueue queue(drops, structure, options, fit, interrupts, choices.jobs);
    for (std::size_t index = 0; index < count; ++index) {
      // Waits until this drop is done, which keeps the outputs in the file's order whichever
      // worker finishes first.
      const DropOutcome& outcome = queue.outcome(index);
      if (outcome.stopped) {
        // One line at the end says how many; an interrupt ends the run.
        if (notFitted++ == 0) interrupts.stopCatching();
        ++notAnalysed;
      } else if (!outcome.fit) {
        ++notAnalysed;
        errors << program << ": drops file " << quoted(dropsName) << ", line " << outcome.row->line
               << ": " << visibleText(outcome.fault) << "; the drop is not analysed\n";
      }
      table << tableBlock(head, outcome);
      if (files.csv) files.csv->stream() << csvRow(head, outcome);
      if (files.json) files.json->stream() << jsonDrop(outcome, index == 0);
      // After the first failed commit no other is tried and the queue is stopped. The loop goes
      // on: fits already begun still arrive as results, the others as stopped drops.
      if (!writeFailure) {
        writeFailure = files.commit();
        if (writeFailure) queue.stop();
      }
      // Progress falls silent once a drop was left unfitted. The last drop has its line even off
      // the step: 105 drops report at 10, 20 and so on to 100, then at 105.
      if (count >= progressFrom && notFitted == 0 &&
          ((index + 1) % step == 0 || index + 1 == count)) {
        errors << program << ": " << index + 1 << " of " << count << " drops\n";
      }
    }
  }
  table << tableEnd(count, notAnalysed);
  if (files.json) {
    // A write failure ranks before an interrupt, as it does for the exit status below. Drops with
    // faults of their own leave the status "complete" and show in the counts.
    const int signal = interrupts.caught();
    const std::string status = writeFailure ? "write failure"
                               : signal != 0
                                   ? "interrupted by " + std::string(interruptName(signal))
                                   : "complete";
    files.json->stream() << jsonEnd(status, count, notAnalysed);
  }
  // The table on the screen is flushed before the closing messages go to the error stream.
  if (!files.table) out.flush();
  // A failure on closing is taken only if none came before, so the message names the first file
  // that failed.
  if (const std::optional<std::string> failed = files.close(); failed && !writeFailure) {
    writeFailure = failed;
  }
  if (writeFailure) {
    errors << program << ": cannot write the file " << quoted(*writeFailure)
           << "; it ends with the last whole drop\n";
    return 1;
  }
  // Reached only without a write failure. An interrupt caught after the last fit had begun still
  // ends the run with the signal's status, with 0 drops not fitted.
  if (const int signal = interrupts.caught(); signal != 0) {
    errors << program << ": stopped by " << interruptName(signal) << ": " << notFitted << " of "
           << count << " drops not fitted\n";
    return interruptedStatus(signal);
  }
  if (notAnalysed > 0) {
    errors << program << ": " << notAnalysed << " of " << count << " drops not analysed\n";
    return 1;
  }
  return 0;
}

}  // namespace korvan::backcalc
