// The spell checker component's figures of `spellcheck --check-range`.
#pragma once

namespace qw::bench {

// Runs with the command line of `spellcheck --check-range ...`; the exit code.
int RunComponentFigures(int argc, char** argv);

}  // namespace qw::bench
