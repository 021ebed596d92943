// Where a test finds the checkout and the build tree. The paths are compiled into one small
// library of each build tree (qw_test_paths, from cmake/test_paths.cpp.in), and every test file is
// given this header ahead of its own text (qw_use_test_paths): its compile command then names no
// folder of the checkout, and clones of the repository share the compiler cache. Every test file
// sees the namespace, so it is not qw::testing: a test inside namespace qw that names GoogleTest's
// testing:: would find that one instead.
#pragma once

namespace qw::test_paths {

const char* SourceDir();  // the checkout's root
const char* CorpusDir();  // tests/corpus in it
const char* BinaryDir();  // the build tree's root

}  // namespace qw::test_paths

#define QW_SOURCE_DIR (::qw::test_paths::SourceDir())
#define QW_CORPUS_DIR (::qw::test_paths::CorpusDir())
#define QW_BINARY_DIR (::qw::test_paths::BinaryDir())
