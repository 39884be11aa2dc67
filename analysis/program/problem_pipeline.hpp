#pragma once
// The problems of a run in three stages: one reader reads them in order,
// up to N workers work them out at once, and the calling thread writes the
// finished pieces in the order they were read. The threads hand problems
// on in batches of up to B consecutive problems, fewer when they hold
// more than 32 positions together; at most 2 N batches are in flight (read
// and not yet written), so memory stays bounded however long the file is.
// With one worker everything runs on the calling thread, one problem after
// the other: the serial run is the same stages.

#include <cstdint>
#include <functional>

#include "analysis/program/problem_output.hpp"
#include "analysis/program/problem_source.hpp"

namespace korvan {

struct PipelineStages {
  // Fills the next problem in order; false when there is none. On the
  // reader's thread.
  std::function<bool(ReadProblem&)> read;
  // Works out one problem; runs on several threads at once, each with a
  // problem of its own. worker (0 to workers - 1) names the thread, for
  // what each worker keeps for itself.
  std::function<ProblemOutput(ReadProblem&, int worker)> work;
  // On the calling thread, in order: a problem has been read and its piece
  // is next to be written (to show that it is under way). False ends the
  // run before the piece.
  std::function<bool(std::int32_t number, bool analysed)> announce;
  // On the calling thread, in order: writes the piece; false ends the run,
  // and nothing after it is written.
  std::function<bool(const ProblemOutput&)> write;
  // Asked a few times a second while the calling thread waits for a problem
  // to be read or worked out (or, with one worker, reads or works it out
  // itself); true calls giveUp(). Empty: never.
  std::function<bool()> abandon;
  // Ends the process at once, never returning, with the reader and the
  // workers left to what they are doing: it must not use what they use.
  // It runs while no other stage writes: on the calling thread, or, with
  // one worker, on a watching thread while the calling thread reads or
  // works out a problem.
  std::function<void()> giveUp;
};

// Runs the stages until the reader has nothing more, or an announcement or
// a write returns false, handing on batch problems at a time. An exception
// of a stage comes out of runPipeline in its problem's place: every piece
// before it has been written, none after it. The order of the
// announcements and writes is the same for every batch size: each
// problem's announcement, then its piece.
void runPipeline(int workers, const PipelineStages& stages, int batch = 1);

// The batch size for a run of this many problems on this many workers:
// 1 for a few problems, so that each worker has some, up to 16 for many.
int problemsPerBatch(std::int64_t problems, int workers);

}  // namespace korvan
