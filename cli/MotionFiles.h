// The files kevcalc writes of a suite of ground-motion records: every component scaled by its
// factor, into --records-out's folder, and the suite's summary beside them.
#pragma once

#include "cli/FileOutputs.h"
#include "results/MotionsRun.h"

#include <iosfwd>
#include <vector>

namespace kev {

// Writes the scaled components of `motions` (when its request names a folder) under their
// names, <id>-1 and <id>-2 with the format's extension (<id>-1-matched, ... for a matched suite,
// its matched components times the suite's common factor), and the summary CSV, each through
// writeOutputFile. Before anything is written, a file that would replace one of `inputs`, the
// suite or one of its records is refused. Returns the exit code, with the message on `err`.
int writeScaledSuite(const MotionsRun& motions, const std::vector<NamedFile>& inputs,
                     std::ostream& err);

} // namespace kev
