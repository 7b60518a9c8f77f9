#include "cli/Table.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "cli/DecimalRange.h"
#include "cli/Conversion.h"
#include "cli/ParallelFor.h"
#include "cli/ProgressBar.h"
#include "cli/RowWriter.h"
#include "cli/ExitStatus.h"

namespace MafcCli {
namespace {

constexpr const char* kOutOfRangeText = "-";
constexpr const char* kOutOfRangeCsv = "NA";
constexpr const char* kErrorMark = "error";
// Row labels show the value as read, which for any decimal of up to 18
// significant digits is that decimal again.
constexpr int kLabelDigits = 18;

struct Cell {
  std::string text;  // the number, when computed
  bool outOfRange = false;
  std::string error;  // a failure other than out of range
};

const mafc::tasks::Task& TableTask(const TableSettings& settings) {
  return mafc::tasks::TaskOrDefault(settings.task);
}

// The K of -k, each read the way the model reads K and checked against the
// task's range; one column without K for a task that takes none.
std::vector<mafc::tasks::KOption> ReadTableKs(const TableSettings& settings) {
  const mafc::tasks::Task& task = TableTask(settings);
  const std::string name(task.Name());
  if (!task.TakesK()) {
    if (settings.kList) {
      throw mafc::Error(mafc::ErrorKind::Usage, "The task " + name + " takes no K; leave out -k.");
    }
    return {std::nullopt};
  }
  if (!settings.kList) {
    throw mafc::Error(mafc::ErrorKind::Usage, "K is missing: the task " + name +
                     " needs the number of alternatives, given with -k.");
  }
  const std::string& list = *settings.kList;
  std::vector<mafc::tasks::KOption> ks;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string item =
        list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    try {
      ks.push_back(settings.model == Model::Precise ? ReadTaskK(task, item)
                                                    : ReadModelK(settings.model, item));
    } catch (const ConversionError& e) {
      throw mafc::Error(mafc::ErrorKind::Usage, "--k: " + e.Message());
    }
    if (comma == std::string::npos) return ks;
    start = comma + 1;
  }
}

Cell ComputeCell(const TableSettings& settings, mafc::tasks::KOption k,
                 const ListedValue& v) {
  Cell cell;
  try {
    if (settings.model == Model::Precise) {
      const mafc::tasks::Task& task = TableTask(settings);
      // From the value's text, so that it is the double nearest to it.
      const double result =
          settings.direction == Direction::ToPc
              ? PrecisePcFor(task, k, ReadPreciseDPrime(v.text), false, v.text)
              : PreciseDPrimeFor(task, k, ReadPrecisePc(v.text), false, v.text);
      cell.text = FormatDouble(result, settings.digits);
      return cell;
    }
    // The window's model is m-AFC: K is present and a 32-bit integer.
    const auto windowK = static_cast<std::int32_t>(*k);
    const Extended result =
        settings.direction == Direction::ToPc
            ? PcFor(windowK, v.value, v.text)
            : DPrimeFor(windowK, v.value, v.text, settings.digits);
    cell.text = FormatNumber(result, settings.digits);
  } catch (const ConversionError& e) {
    if (e.Failure() == FailureKind::OutOfRange) {
      cell.outOfRange = true;
    } else {
      cell.error = e.Message();
    }
  }
  return cell;
}

}  // namespace

int PrintTable(const TableSettings& settings, std::ostream& out,
               std::ostream& err) {
  const bool toPc = settings.direction == Direction::ToPc;
  const std::vector<mafc::tasks::KOption> ks = ReadTableKs(settings);
  // The precise readers also refuse what only a double cannot hold (a Pc
  // that rounds to 1), before any cell is computed.
  const bool precise = settings.model == Model::Precise;
  // The value kept is the window's reading, which labels the row with the
  // decimal typed; an infinite d', which only the precise reader takes, is
  // kept as it is.
  using Reader = Extended (*)(const std::string&);
  const Reader preciseRead =
      toPc ? Reader([](const std::string& t) {
               const double d = ReadPreciseDPrime(t);
               return std::isinf(d) ? static_cast<Extended>(d) : ReadDPrime(t);
             })
           : Reader([](const std::string& t) {
               static_cast<void>(ReadPrecisePc(t));
               return ReadPc(t);
             });
  const Reader read = precise ? preciseRead : toPc ? ReadDPrime : ReadPc;
  const std::vector<ListedValue> values =
      ExpandValueList(settings.valueList, toPc ? "--dprime" : "--pc", read);

  const std::size_t columns = ks.size();
  // Checked before anything is converted or allocated: a table this large
  // is a mistake in the lists, and would not fit in memory anyway.
  if (values.size() > kMaxTableCells / columns) {
    throw mafc::Error(mafc::ErrorKind::Usage, "The table would have " + std::to_string(values.size()) + " rows of " +
                     std::to_string(columns) + " K, " +
                     std::to_string(values.size() * columns) + " cells; at most " +
                     std::to_string(kMaxTableCells) +
                     " cells fit in one table: split the K or the value list.");
  }
  std::vector<Cell> cells(values.size() * columns);
  ProgressBar progress(err, cells.size(), "cells", settings.showProgress);
  ParallelFor(
      cells.size(), settings.jobs,
      [&](std::size_t i) {
        cells[i] = ComputeCell(settings, ks[i % columns], values[i / columns]);
      },
      &progress);

  const bool delimited = settings.format != OutputFormat::Text;
  Row header{delimited ? InputColumn(settings.direction) : (toPc ? "d'" : "Pc")};
  for (const mafc::tasks::KOption& k : ks) {
    header.push_back(k ? "K=" + std::to_string(*k) : std::string(TableTask(settings).Name()));
  }
  std::vector<Row> rows;
  bool anyOutOfRange = false;
  int status = kExitOk;
  for (std::size_t r = 0; r < values.size(); ++r) {
    Row row{FormatNumber(values[r].value, kLabelDigits)};
    for (std::size_t c = 0; c < columns; ++c) {
      const Cell& cell = cells[r * columns + c];
      if (cell.outOfRange) {
        anyOutOfRange = true;
        row.push_back(delimited ? kOutOfRangeCsv : kOutOfRangeText);
      } else if (!cell.error.empty()) {
        status = kExitSomeFailed;
        err << "mafc: " << cell.error << '\n';
        row.push_back(kErrorMark);
      } else {
        row.push_back(cell.text);
      }
    }
    rows.push_back(std::move(row));
  }

  if (delimited) {
    WriteRows(out, settings.format, header, rows);
    return status;
  }
  const mafc::tasks::Task& task = TableTask(settings);
  const std::string columnsAre = task.TakesK() ? " (rows) and K (columns)" : " (rows)";
  const std::string ofTask = settings.task ? ", task " + std::string(task.Name()) : "";
  out << (toPc ? "Pc for each d'" : "d' for each Pc") << columnsAre << ofTask << "\n";
  WriteRows(out, OutputFormat::Text, header, rows);
  if (anyOutOfRange) {
    out << "\n" << kOutOfRangeText
        << ": Pc outside what the search can convert for that K (not above "
           "the Pc at d' = -2.5, or not below the Pc at d' = 9).\n";
  }
  if (status != kExitOk) {
    out << (anyOutOfRange ? "" : "\n") << kErrorMark
        << ": the model failed for that cell; the reason is on stderr.\n";
  }
  return status;
}

}  // namespace MafcCli
