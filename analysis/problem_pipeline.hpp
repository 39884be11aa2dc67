#pragma once
// The problems of a run in three stages: one reader reads them in order,
// up to N workers work them out at once, and the calling thread writes the
// finished pieces in the order they were read. At most 2 N problems are in
// flight (read and not yet written), so memory stays bounded however long
// the file is. With one worker everything runs on the calling thread, one
// problem after the other: the serial run is the same stages.

#include <cstdint>
#include <functional>

#include "analysis/problem_source.hpp"
#include "analysis/problem_work.hpp"

namespace korvan {

struct PipelineStages {
  // Fills the next problem in order; false when there is none. On the
  // reader's thread.
  std::function<bool(ReadProblem&)> read;
  // Works out one problem; runs on several threads at once, each with a
  // problem of its own. worker (0 to workers - 1) names the thread, for
  // what each worker keeps for itself.
  std::function<ProblemPiece(ReadProblem&, int worker)> work;
  // On the calling thread, in order: a problem has been read and its piece
  // is next to be written (to show that it is under way). False ends the
  // run before the piece.
  std::function<bool(std::int32_t number, bool analysed)> announce;
  // On the calling thread, in order: writes the piece; false ends the run,
  // and nothing after it is written.
  std::function<bool(const ProblemPiece&)> write;
  // Asked on the calling thread a few times a second while it waits for a
  // problem to be read or worked out; true gives the run up at once, with
  // the reader and the workers left to what they are doing. Empty: never.
  // With it the stages always run on threads of their own (one worker
  // too), so that the calling thread is free to ask.
  std::function<bool()> abandon;
};

enum class PipelineEnd {
  finished,   // the reader had nothing more, or a stage ended the run
  abandoned,  // abandon() said so: the other threads still run, and use
              // the stages and what they hold until the process ends
};

// Runs the stages until the reader has nothing more, or an announcement or
// a write returns false. An exception of a stage comes out of runPipeline in its problem's
// place: every piece before it has been written, none after it. When it
// returns `abandoned`, the caller must end the process without leaving the
// scope of the stages (std::_Exit).
PipelineEnd runPipeline(int workers, const PipelineStages& stages);

}  // namespace korvan
