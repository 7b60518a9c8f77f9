// `mafc table`: d' for a grid of Pc and K, or Pc for a grid of d' and K, laid
// out like the published tables (one row per value, one column per K) as
// aligned text, CSV or TSV.  A task without K has one column, named for it.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/Conversion.h"
#include "cli/RowWriter.h"

namespace MafcCli {

struct TableSettings {
  Direction direction = Direction::ToDPrime;  // --pc gives d', --dprime Pc
  Model model = Model::Precise;
  const mafc::tasks::Task* task = nullptr;  // none: m-AFC
  std::optional<std::string> kList;  // "2,3,4,8"; only for a task with K
  std::string valueList;  // "0.5:0.99:0.01" or "0,0.5,1"
  OutputFormat format = OutputFormat::Text;
  int digits = 5;
  unsigned jobs = 1;
  bool showProgress = false;
};

// The most cells one table may have (values × K), checked before any is
// computed.
inline constexpr std::size_t kMaxTableCells = 1000000;

// With the window's model, cells outside the range the Pc → d' search can
// bracket are marked "-" in text (with a legend) and "NA" in CSV and TSV; they are
// part of a table, not failures (the precise engine converts every Pc).  A cell the model cannot compute is marked "error", its sentence
// goes to `err` and the status is 1.  Throws a Usage error for a bad K or value
// list, a K missing for a task that takes it or given to one that does not, or a table of more than kMaxTableCells cells.
int PrintTable(const TableSettings& settings, std::ostream& out,
               std::ostream& err);

}  // namespace MafcCli
