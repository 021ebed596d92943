// The structural invariants of a table that its repairs establish, as a check the tests and the
// random table generator call. Answers the first violation found, or nothing.
#pragma once
#include <optional>
#include <string>

namespace qw {

class Table;

// Checks: every row has the same total of grid before, spans and grid after; every span is at
// least 1 and no grid before or after is negative; a Continue cell has a merged cell covering
// its start column in the row above, a Restart cell a Continue cell there in the row below (the
// cell lookup of Table::GetCell, as the repairs use it).
[[nodiscard]] std::optional<std::string> CheckTableInvariants(const Table& table);

}  // namespace qw
